#include "kvt/layout/model_parts.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

#include <climits>
#include <cstdint>

namespace layout_detection {

namespace {

using google::protobuf::internal::WireFormatLite;
using google::protobuf::io::CodedInputStream;

// The field numbers of the two dictionary images in the model message.
constexpr int lowercase_dawg_field = 2;
constexpr int exact_dawg_field = 3;

// The parser reads a tag or a length in at most five bytes, and a length's fifth byte below 8; the coded
// stream reads longer forms and drops their high bits, so those forms are refused here.
constexpr int max_varint32_bytes = 5;

bool read_length(CodedInputStream& input, std::string_view bytes, std::uint32_t& length) {
  const int start = input.CurrentPosition();
  if (!input.ReadVarint32(&length))
    return false;
  const int used = input.CurrentPosition() - start;
  return used < max_varint32_bytes ||
         (used == max_varint32_bytes && static_cast<unsigned char>(bytes[start + used - 1]) < 8);
}

}  // namespace

std::optional<model_parts> split_model(std::string_view bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX))
    return std::nullopt;
  CodedInputStream input(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
  model_parts parts;
  std::size_t run_start = 0;
  const auto end_run = [&](std::size_t end) {
    if (end > run_start)
      parts.others.push_back(bytes.substr(run_start, end - run_start));
  };
  while (static_cast<std::size_t>(input.CurrentPosition()) < bytes.size()) {
    const int field_start = input.CurrentPosition();
    const std::uint32_t tag = input.ReadTag();
    if (tag == 0 || input.CurrentPosition() - field_start > max_varint32_bytes ||
        WireFormatLite::GetTagFieldNumber(tag) == 0)
      return std::nullopt;
    const int number = WireFormatLite::GetTagFieldNumber(tag);
    const bool image = WireFormatLite::GetTagWireType(tag) == WireFormatLite::WIRETYPE_LENGTH_DELIMITED &&
                       (number == lowercase_dawg_field || number == exact_dawg_field);
    if (!image) {
      if (!WireFormatLite::SkipField(&input, tag))
        return std::nullopt;
      continue;
    }
    std::uint32_t length = 0;
    if (!read_length(input, bytes, length))
      return std::nullopt;
    const auto at = static_cast<std::size_t>(input.CurrentPosition());
    if (length > bytes.size() - at || !input.Skip(static_cast<int>(length)))
      return std::nullopt;
    (number == exact_dawg_field ? parts.exact_dawg : parts.lowercase_dawg) = bytes.substr(at, length);
    end_run(static_cast<std::size_t>(field_start));
    run_start = at + length;
  }
  end_run(bytes.size());
  return parts;
}

}  // namespace layout_detection
