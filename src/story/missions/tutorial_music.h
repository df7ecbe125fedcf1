#pragma once

// Kept so that data naming it still resolves; it holds nothing.
class TutorialMusic {};
