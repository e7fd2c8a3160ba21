#pragma once

namespace ZENTOVALE {

// Every scene the navigation switches to; the scene table holds one row for each. A loading
// screen holds its target as one of these: 0, 4 and LOADING_SCENE have no target, so such a
// screen loads nothing and stays.
enum class SceneIdentifier : int {
    MENU_SCENE = 1,
    SELECT_LEVEL_SCENE = 2,
    SELECT_WORLD_SCENE = 3,
    TRANSITION_PACKAGE_SCENE = 5,
    END_SCENE = 6,
    ABOUT_SCENE = 7,
    GAME_OVER_SCENE = 8,
    VOLUME_CONTROL_SCENE = 9,
    NEXT_PACKAGE_SCENE = 10,
    TUTORIAL_GAME_SCENE = 11,
    NARRATIVE_SCENE = 12,
    GAME_LOADER_SCENE = 13,
    LOADING_SCENE = 14,
    GAME_SCENE = 15,
    END_SECOND_SCREEN_SCENE = 16,
};

}  // namespace ZENTOVALE
