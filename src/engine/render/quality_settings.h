#pragma once

#include <string>
#include <vector>

namespace engine {

// The renderer's list of quality levels, lowest first, and the one in use. Data only: the level
// changes nothing that is drawn; it is what the game chose, for tests to read back.
class QualitySettings {
public:
    static const std::vector<std::string>& names();  // "Low", "Medium", "High"
    static int GetQualityLevel();                    // the highest at start
    // An index into names(); anything else is logged and refused.
    static void SetQualityLevel(int index);
};

}  // namespace engine
