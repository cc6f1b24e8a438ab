#pragma once

#include <string>
#include <vector>

// How the program was started, from its command-line arguments.
enum class launch_mode { normal = 0, install = 1, remove = 2 };

// The first argument that is exactly "--install" or "--remove", letter case ignored, gives the mode; anything
// else, or no argument, gives normal.
launch_mode parse_launch_mode(const std::vector<std::u16string>& arguments);
