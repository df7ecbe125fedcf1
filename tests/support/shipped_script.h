#pragma once

// The shipped input scripts of app/, played in-process as the runner plays them.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "support/source_tree.h"

namespace veyran::testing {

// The text of app/<name>, with the line holding `drop` (when given) left out: the same road with one
// press missing.
inline std::string ShippedScriptText(const std::string& name, const std::string& drop = "") {
    std::ifstream file(SourcePath("app/" + name), std::ios::binary);
    if (!file) {
        ADD_FAILURE() << "app/" << name << " cannot be read";
        return {};
    }
    std::stringstream whole;
    whole << file.rdbuf();
    std::string text = whole.str();
    if (!drop.empty()) {
        const size_t at = text.find(drop);
        if (at == std::string::npos) {
            ADD_FAILURE() << "app/" << name << " has no line \"" << drop << "\"";
            return text;
        }
        text.erase(at, text.find('\n', at) - at);
    }
    return text;
}

// Plays `text` on the input devices from the next frame on; a script that does not parse fails the
// test and plays nothing.
inline void PlayScriptText(const std::string& text, const std::string& origin) {
    engine::InputScript script;
    engine::InputScriptError error;
    ASSERT_TRUE(engine::InputScript::Parse(text, origin, script, error)) << error.Describe();
    engine::Input::PlayScript(std::move(script));
}

}  // namespace veyran::testing
