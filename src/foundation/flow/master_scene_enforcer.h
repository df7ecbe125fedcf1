#pragma once

// Makes sure the persistent scene "Master" is loaded once the first scene is in, whichever scene
// the game was started from. The load goes around the scene queue and is not entered in its set.
class MasterSceneEnforcer {
public:
    // Start-up hook, after the first scene has loaded: loads "Master" additively at once when no
    // scene of that name is loaded.
    static void EnforceMasterScene();
};
