/*
 * Prefixes a relative path with the source root compiled in as VEYRAN_SOURCE_DIR.
 */
#include "support/source_tree.h"

namespace veyran::testing {

std::string SourcePath(std::string_view relative) {
    std::string path = VEYRAN_SOURCE_DIR "/";
    path += relative;
    return path;
}

}  // namespace veyran::testing
