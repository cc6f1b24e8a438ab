/*
 * Builds the ternary search tree that the archive reader walks. Each path is inserted unit by
 * unit: lo and hi lead to smaller and larger units, eq leads to the next unit, and the terminating
 * 0 node keeps the item number in eq.
 */
#include <limits>

#include "app/ui_archive_format.h"

namespace kestrune::ui_archive_format {
namespace {

// Indices must fit int16_t, where -1 means no link.
constexpr std::size_t max_nodes = std::numeric_limits<std::int16_t>::max();

char16_t unit_at(const std::u16string& path, std::size_t position) {
  return position < path.size() ? path[position] : u'\0';
}

// Index of a new node for the unit, stored into the link; false when the node array is full.
bool append(std::vector<node>& nodes, std::int16_t& link, char16_t unit) {
  if (nodes.size() >= max_nodes) {
    return false;
  }
  link = static_cast<std::int16_t>(nodes.size());
  nodes.push_back(node{unit, -1, -1, -1});
  return true;
}

}  // namespace

std::optional<std::vector<node>> build_path_tree(const std::vector<std::u16string>& paths) {
  // Item numbers go into eq as int16_t, so at most max_nodes paths fit.
  if (paths.size() > max_nodes) {
    return std::nullopt;
  }
  std::vector<node> nodes;
  for (std::size_t item = 0; item < paths.size(); ++item) {
    const std::u16string& path = paths[item];
    std::size_t position = 0;
    if (nodes.empty()) {
      nodes.push_back(node{unit_at(path, 0), -1, -1, -1});
    }
    std::size_t index = 0;
    // Example: after "ab" (nodes a, b, 0), "ac" passes a, goes hi from b to a new c node, then eq
    // to a new 0 node holding item 2.
    for (;;) {
      const char16_t unit = unit_at(path, position);
      if (unit < nodes[index].unit || unit > nodes[index].unit) {
        const bool lower = unit < nodes[index].unit;
        // link is a copy rather than a reference into nodes, because append may reallocate the
        // vector; it is written back afterwards.
        std::int16_t link = lower ? nodes[index].lo : nodes[index].hi;
        if (link < 0) {
          if (!append(nodes, link, unit)) {
            return std::nullopt;
          }
          (lower ? nodes[index].lo : nodes[index].hi) = link;
        }
        index = static_cast<std::size_t>(link);
        continue;
      }
      if (unit == 0) {
        // A duplicate path overwrites the item number with the later one.
        nodes[index].eq = static_cast<std::int16_t>(item + 1);
        break;
      }
      ++position;
      std::int16_t link = nodes[index].eq;
      if (link < 0) {
        if (!append(nodes, link, unit_at(path, position))) {
          return std::nullopt;
        }
        nodes[index].eq = link;
      }
      index = static_cast<std::size_t>(link);
    }
  }
  return nodes;
}

}  // namespace kestrune::ui_archive_format
