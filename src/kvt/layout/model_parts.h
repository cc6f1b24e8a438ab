#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace layout_detection {

// Where the parts of one model message lie in its bytes: the contents of the last exact_dawg and
// lowercase_dawg fields, and the runs of all other fields between them, in file order.
struct model_parts {
  std::string_view exact_dawg;
  std::string_view lowercase_dawg;
  std::vector<std::string_view> others;
};

// Walks the top-level fields of a model message with the protobuf runtime's coded stream (tags, lengths,
// unknown groups nested up to its depth limit), without reading the two dictionary images: merging the runs
// of other fields then gives the message that parsing the whole would give, less the images, and fails where
// that parse fails. None when the framing itself fails.
std::optional<model_parts> split_model(std::string_view bytes);

}  // namespace layout_detection
