#pragma once

#include <string>
#include <string_view>

namespace veyran::testing {

// A file of the checkout, by its path from the checkout's root (e.g. "app/default.input"): tests and
// benches that play a shipped file read it from the source tree. The root is compiled into
// source_tree.cpp alone, so that no other object carries the checkout's path and a compiler cache
// keyed on relative paths serves every clone.
std::string SourcePath(std::string_view relative);

}  // namespace veyran::testing
