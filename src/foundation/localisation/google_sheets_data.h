#pragma once

#include <string>
#include <vector>

#include "foundation/utility/scriptable_object_singleton.h"

namespace Corvo::Lingva {

// One online sheet the texts are authored in.
struct GoogleSheetInfo {
    std::string sheetName;
    std::string sheetID;
    std::vector<std::string> tableIDs;
};

// Where the texts come from when they are imported. Importing is an authoring task; nothing at
// run time reads this asset.
class GoogleSheetsData : public Common::Utility::ScriptableObjectSingleton<GoogleSheetsData> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;

    std::vector<GoogleSheetInfo> googleSheetsInfos;
};

}  // namespace Corvo::Lingva
