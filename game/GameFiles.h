#pragma once

// Every file name the game loads, in one place. Game code names its files through these constants
// (and the helpers below for the formatted families), and zv-datacheck walks expectedFiles() to
// prove that data/ holds each of them: add a name here when code starts loading it, and the check
// keeps the data honest.
//
// The sound files are not listed: their names are the sound manager's own tables
// (KORVELAB3::SoundManagerConfig), which the check reads directly.

#include <string>
#include <vector>

namespace ZENTOVALE::files {

// How code loads a name, which is what the check verifies.
enum class Kind {
    FILE_PICTURE,   // a picture file: platform::Sprite::create, the texture cache
    FRAME_PICTURE,  // a sprite-sheet frame: platform::Sprite::createWithSpriteFrameName
    ANY_PICTURE,    // KORVELAB3::SpriteUtil::loadSprite: a file if there is one, else a frame
    SHEET,          // a sprite sheet loaded by code itself: NAME.png and NAME.plist (base name)
    FONT,           // a BMFont text file with its page pictures
    BODY,           // a physics-definition file (KORVELAB3::PhElementDefManager)
    CATALOGUE,      // an XML catalogue read at start
    MAP,            // a tiled level map
};

// Where a picture is on screen, which says which resource packages are loaded at that moment
// (loadedWhenShowing). A sheet frame is only there once a package holding its sheet is loaded.
enum Scene : unsigned {
    NO_SCENE = 0,
    BOOT = 1u << 0,  // before any package is loaded: the logo and the loading screen
    NARRATIVE = 1u << 1,
    MENU = 1u << 2,
    SELECT_WORLD = 1u << 3,
    SELECT_LEVEL = 1u << 4,
    GAME_LOADER = 1u << 5,
    GAME = 1u << 6,  // the game scene, its overlays and the game-over scene
    TUTORIAL = 1u << 7,
    NEXT_PACKAGE = 1u << 8,
    TRANSITION = 1u << 9,
    ENDING = 1u << 10,
    ABOUT = 1u << 11,
    VOLUME = 1u << 12,
};

// Sizes the code depends on: animation frames cut at fixed sizes, backgrounds that must cover
// the widest screen (16:9 at 480 points high is about 854 points wide).
enum class SizeRule { ANY, EXACT, AT_LEAST };

inline constexpr int ANY_WORLD = -1;

struct Entry {
    const char* name;
    Kind kind;
    unsigned scenes = NO_SCENE;
    int width = 0;
    int height = 0;
    SizeRule size = SizeRule::ANY;
};

// One name the game loads; formatted families expanded.
struct ExpectedFile {
    std::string name;
    Kind kind;
    unsigned scenes = NO_SCENE;
    int world = ANY_WORLD;  // a picture of one world only: its packages are the ones that count
    int width = 0;
    int height = 0;
    SizeRule size = SizeRule::ANY;
};

// --- Search paths ---------------------------------------------------------------------------------
// Relative to the data root, in lookup order (first match wins); the launch appends the writable
// path after them.
inline constexpr const char* SEARCH_PATHS[] = {
    "resources/images-sd",    "resources/images-sd/spritesheets",
    "resources/sounds/music", "resources/sounds/effect",
    "resources/levels",       "resources/meta",
    "resources/fonts-hd",
};

// --- Worlds ---------------------------------------------------------------------------------------
// In catalogue order (WorldEnum). The small names stem the per-world file names and package ids;
// the capitalised ones end the level-selection background packages' ids.
inline constexpr int WORLD_COUNT = 4;
inline constexpr int LEVELS_PER_WORLD = 12;
inline constexpr int LEVEL_COUNT = WORLD_COUNT * LEVELS_PER_WORLD;
inline constexpr const char* WORLD_NAMES[WORLD_COUNT] = {"earth", "moon", "mars", "jupiter"};
inline constexpr const char* WORLD_TITLES[WORLD_COUNT] = {"Earth", "Moon", "Mars", "Jupiter"};

// --- Catalogues -----------------------------------------------------------------------------------
inline constexpr const char* RESOURCES_XML = "resources.xml";
inline constexpr const char* LEVELS_XML = "levels.xml";
// In the writable path, written by the game; not part of data/.
inline constexpr const char* SAVE_XML = "save.xml";

// --- Resource packages (ids of resources.xml) ------------------------------------------------------
inline constexpr const char* MENU_SCENE_PACKAGE = "menuScene";
inline constexpr const char* SELECT_WORLD_SCENE_PACKAGE = "selectWorldScene";
inline constexpr const char* GOOGLE_BUTTON_PACKAGE = "googleButton";
inline constexpr const char* SELECT_LEVEL_SCENE_PACKAGE = "selectLevelScene";
inline constexpr const char* GAME_LOADER_SCENE_PACKAGE = "gameLoaderScene";
inline constexpr const char* TRANSITION_PACKAGE_SCENE_PACKAGE = "transitionPackageScene";
inline constexpr const char* ABOUT_SCENE_PACKAGE = "aboutScene";
inline constexpr const char* VOLUME_CONTROL_SCENE_PACKAGE = "volumeControlScene";
inline constexpr const char* NEXT_PACKAGE_SCENE_PACKAGE = "nextPackageScene";
inline constexpr const char* TUTORIAL_PACKAGE = "tutorial";
inline constexpr const char* NARRATIVE_PACKAGE = "narrative";
// "selectLevelBackground" + capitalised world name; small world name + "Resources".
inline constexpr const char* SELECT_LEVEL_BACKGROUND_PACKAGE_PREFIX = "selectLevelBackground";
inline constexpr const char* WORLD_RESOURCES_PACKAGE_SUFFIX = "Resources";

std::string selectLevelBackgroundPackage(int world);  // "selectLevelBackgroundEarth"
std::string worldResourcesPackage(int world);         // "earthResources"

// What each loading screen target loads, in order.
inline constexpr const char* MENU_SCENE_PACKAGES[] = {MENU_SCENE_PACKAGE, SELECT_WORLD_SCENE_PACKAGE,
                                                      GOOGLE_BUTTON_PACKAGE};
inline constexpr const char* SELECT_WORLD_SCENE_PACKAGES[] = {MENU_SCENE_PACKAGE, SELECT_WORLD_SCENE_PACKAGE};
// Followed by selectLevelBackgroundPackage(world).
inline constexpr const char* SELECT_LEVEL_SCENE_PACKAGES[] = {SELECT_LEVEL_SCENE_PACKAGE,
                                                              GAME_LOADER_SCENE_PACKAGE};
// Preceded by worldResourcesPackage(EARTH).
inline constexpr const char* TUTORIAL_GAME_SCENE_PACKAGES[] = {TUTORIAL_PACKAGE};

// Every package id that code loads, per-world ones included.
std::vector<std::string> loadedPackageIds();

// What is loaded while a scene shows: one alternative per way of reaching it, each the packages
// (and sheets loaded by name) that are in the caches then. A frame shown in the scene has to be
// in every alternative. BOOT has one empty alternative: only files show there.
struct LoadedSet {
    std::vector<std::string> packages;
    std::vector<std::string> sheets;
};
std::vector<LoadedSet> loadedWhenShowing(Scene scene, int world = ANY_WORLD);

// --- Fonts ----------------------------------------------------------------------------------------
inline constexpr const char* YANONE_KAFFEESATZ_BOLD_1_FNT = "yanone_kaffeesatz_bold_1.fnt";
inline constexpr const char* YANONE_KAFFEESATZ_BOLD_2_FNT = "yanone_kaffeesatz_bold_2.fnt";
inline constexpr const char* OBELIXPROB_CYR_FNT = "obelixprob_cyr.fnt";
inline constexpr const char* OBELIXPROB_CYR_2_FNT = "obelixprob_cyr_2.fnt";

// --- Level maps -----------------------------------------------------------------------------------
inline constexpr const char* LEVEL_TUTORIAL_TMX = "level_tutorial.tmx";
// The maps of resources/levels that the catalogue does not name: the tutorial's, and the demos that
// --map plays. The data check takes any other map there for a stray one.
inline constexpr const char* LOOSE_MAPS[] = {
    LEVEL_TUTORIAL_TMX, "demo.tmx", "demo_aliens.tmx", "demo_asteroids.tmx", "demo_lasers.tmx",
};
// Formatted with the level id (index + 1), by the progress queries; levels.xml names the maps play loads.
inline constexpr const char* LEVEL_MAP_FORMAT = "level%d.tmx";
std::string levelMap(int levelId);

// --- Physics definitions --------------------------------------------------------------------------
inline constexpr const char* SPACESHIP_XML = "spaceship.xml";
inline constexpr const char* ALIEN_XML = "alien.xml";
inline constexpr const char* ASTRONAUT_BODY_XML = "astronaut_body.xml";
inline constexpr const char* ASTRONAUT_HEAD_XML = "astronaut_head.xml";
// The level maps name these ("phDef"); each kind a level may use is listed, so that each is
// checked even before a map uses it. Asteroids also need the "_s.png" variant of their picture
// (kinematicPicture), shown when a map makes them kinematic.
inline constexpr const char* ASTEROID_DEFINITIONS[] = {"asteroid_small.xml", "asteroid_medium.xml",
                                                       "asteroid_big.xml", "asteroid_long.xml"};
inline constexpr const char* SATELLITE_DEFINITIONS[] = {"satellite_a1.xml", "satellite_a2.xml"};
inline constexpr const char* LASER_POST_DEFINITIONS[] = {"laser_post.xml"};

// --- Sheets loaded by name ------------------------------------------------------------------------
// The ending preloads the credits' Earth background: NAME.png into the texture cache, NAME.plist
// into the frame cache.
inline constexpr const char* BACKGROUND_EARTH_SS_SHEET = "background_earth_ss";

// --- Pictures -------------------------------------------------------------------------------------
// Start-up: the logo scene, shown before anything is loaded.
inline constexpr const char* LOGO_BACKGROUND_PNG = "logo_background.png";
inline constexpr const char* TRAIL_LOGO_PNG = "trail_logo.png";
inline constexpr const char* TRAIL_MASK_PNG = "trail_mask.png";
inline constexpr const char* SPACESHIP_LOGO_PNG = "spaceship_logo.png";
inline constexpr const char* KORVELAB3_NAME_LOGO_PNG = "korvelab3_name_logo.png";

// The loading screen: its first showing comes before any package is loaded.
inline constexpr const char* LOADING_BACKGROUND_PNG = "loading_background.png";
inline constexpr const char* SPACESHIP_LOADING_PNG = "spaceship_loading.png";
inline constexpr const char* FLAME_1_PNG = "flame_1.png";
inline constexpr const char* FLAME_2_PNG = "flame_2.png";
inline constexpr const char* FLAME_3_PNG = "flame_3.png";
inline constexpr const char* FLAME_4_PNG = "flame_4.png";
inline constexpr const char* LOADING_PROGRESS_BAR_PNG = "loading_progress_bar.png";
inline constexpr const char* LOADING_PROGRESS_BAR_BACKGROUND_PNG = "loading_progress_bar_background.png";

// The story.
inline constexpr const char* SKIPE_NARRATIVE_UP_PNG = "skipe_narrative_up.png";
inline constexpr const char* SKIPE_NARRATIVE_DOWN_PNG = "skipe_narrative_down.png";

// The title menu.
inline constexpr const char* TITLE_SCREEN_PNG = "title_screen.png";
inline constexpr const char* START_BUTTON_PNG = "start_button.png";
inline constexpr const char* BUTTON_TUTORIAL_PNG = "button_tutorial.png";
inline constexpr const char* BUTTON_CONFIG_PNG = "button_config.png";
inline constexpr const char* BUTTON_ABOUT_PNG = "button_about.png";

// The yes/no dialog: the exit question of the menu and the tutorial question of the level selection.
inline constexpr const char* POPUP_YES_NO_BACKGROUND_PNG = "popup_yes_no_background.png";
inline constexpr const char* POPUP_NO_BUTTON_1_PNG = "popup_no_button_1.png";
inline constexpr const char* POPUP_NO_BUTTON_2_PNG = "popup_no_button_2.png";
inline constexpr const char* POPUP_YES_BUTTON_1_PNG = "popup_yes_button_1.png";
inline constexpr const char* POPUP_YES_BUTTON_2_PNG = "popup_yes_button_2.png";

// World selection: every picture is a sprite-sheet frame.
inline constexpr const char* BACKGROUND_WORLD_SELECT_PNG = "background_world_select.png";
inline constexpr const char* SELECT_WORLD_WALL_PNG = "select_world_wall.png";
inline constexpr const char* RIGHT_ARROW_PNG = "right_arrow.png";
inline constexpr const char* LEFT_ARROW_PNG = "left_arrow.png";
inline constexpr const char* BACK_BUTTON_WORLD_SELECT_1_PNG = "back_button_world_select_1.png";
inline constexpr const char* BACK_BUTTON_WORLD_SELECT_2_PNG = "back_button_world_select_2.png";
inline constexpr const char* PAGINATION_MARK_PNG = "pagination_mark.png";
inline constexpr const char* SELECT_WORLD_STAR_PNG = "select_world_star.png";
inline constexpr const char* SELECT_WORLD_WATCH_PNG = "select_world_watch.png";

// Level selection.
inline constexpr const char* SELECT_LEVEL_BACK_BUTTON_PNG = "select_level_back_button.png";
inline constexpr const char* LEVEL_OPEN_PNG = "level_open.png";
inline constexpr const char* SCROLL_BACKGROUND_SELECT_LEVEL_PNG = "scroll_background_select_level.png";
inline constexpr const char* SCROLL_KNOT_SELECT_LEVEL_PNG = "scroll_knot_select_level.png";
inline constexpr const char* SCROLL_KNOT_SELECTED_SELECT_LEVEL_PNG = "scroll_knot_selected_select_level.png";
inline constexpr const char* TOTAL_WORLD_TIME_DISPLAY_PNG = "total_world_time_display.png";
inline constexpr const char* TOTAL_WORLD_STAR_DISPLAY_PNG = "total_world_star_display.png";
inline constexpr const char* LOCK_PNG = "lock.png";
inline constexpr const char* SELECT_LEVEL_PROGRESS_BAR_BACKGROUND_PNG =
    "select_level_progress_bar_background.png";
inline constexpr const char* SELECT_LEVEL_PROGRESS_BAR_PNG = "select_level_progress_bar.png";
inline constexpr const char* LEVEL_STAR_1_PNG = "level_star_1.png";
inline constexpr const char* LEVEL_STAR_2_PNG = "level_star_2.png";
inline constexpr const char* LEVEL_STAR_3_PNG = "level_star_3.png";
inline constexpr const char* CONQUER_FLAG_PNG = "conquer_flag.png";
inline constexpr const char* LEVEL_LOCKED_PNG = "level_locked.png";

// The game loader screen.
inline constexpr const char* GAME_LOADER_SCREEN_PNG = "game_loader_screen.png";
inline constexpr const char* GAME_LOADER_LABEL_LOADING_PNG = "game_loader_label_loading.png";
inline constexpr const char* GAME_LOADER_PROGRESS_BAR_PNG = "game_loader_progress_bar.png";
inline constexpr const char* GAME_LOADER_PROGRESS_BAR_BACKGROUND_PNG =
    "game_loader_progress_bar_background.png";
inline constexpr const char* GAME_LOADER_LABEL_PLAY_PNG = "game_loader_label_play.png";
inline constexpr const char* GAME_LOADER_PLAY_1_PNG = "game_loader_play_1.png";
inline constexpr const char* GAME_LOADER_PLAY_2_PNG = "game_loader_play_2.png";
inline constexpr const char* GAME_LOADER_LABEL_BACK_PNG = "game_loader_label_back.png";
inline constexpr const char* GAME_LOADER_BACK_1_PNG = "game_loader_back_1.png";
inline constexpr const char* GAME_LOADER_BACK_2_PNG = "game_loader_back_2.png";

// Play: controls, gun, hook, astronauts and the level clock.
inline constexpr const char* RETRACT_PANEL_PNG = "retract_panel.png";
inline constexpr const char* SHOOT_BTN_PNG = "shoot_btn.png";
inline constexpr const char* RETRACT_BTN_PNG = "retract_btn.png";
inline constexpr const char* RING_RETRACT_PNG = "ring_retract.png";
inline constexpr const char* STOP_RETRACT_BTN_PNG = "stop_retract_btn.png";
inline constexpr const char* HOOK_GUN_PNG = "hookGun.png";
inline constexpr const char* ARROW_PNG = "arrow.png";
inline constexpr const char* HOOK_PNG = "hook.png";
inline constexpr const char* PARTICLE_PNG = "particle.png";
inline constexpr const char* ASTRONAUT_COMPLETE_PNG = "astronaut_complete.png";
inline constexpr const char* ASTRONAUT_LASER_DIE_1_PNG = "astronaut_laser_die_1.png";
inline constexpr const char* ASTRONAUT_LASER_DIE_2_PNG = "astronaut_laser_die_2.png";
inline constexpr const char* ASTRONAUT_LASER_DIE_3_PNG = "astronaut_laser_die_3.png";
inline constexpr const char* ASTRONAUT_LASER_DIE_4_PNG = "astronaut_laser_die_4.png";
inline constexpr const char* ASTRONAUT_LASER_DIE_5_PNG = "astronaut_laser_die_5.png";
inline constexpr const char* ASTRONAUT_LASER_DIE_6_PNG = "astronaut_laser_die_6.png";
inline constexpr const char* EMPTY_PNG = "empty.png";
inline constexpr const char* BATTERY_NONE_PNG = "battery_none.png";
inline constexpr const char* BATTERY_1_PNG = "battery_1.png";
inline constexpr const char* BATTERY_2_PNG = "battery_2.png";
inline constexpr const char* BATTERY_3_PNG = "battery_3.png";
inline constexpr const char* TIMER_DISPLAY_PNG = "timer_display.png";

// Hazards: lasers, aliens and satellites.
inline constexpr const char* LASER_CHARGING_1_PNG = "laser_charging_1.png";
inline constexpr const char* LASER_CHARGING_2_PNG = "laser_charging_2.png";
inline constexpr const char* LASER_CHARGING_3_PNG = "laser_charging_3.png";
inline constexpr const char* LASER_CHARGING_4_PNG = "laser_charging_4.png";
inline constexpr const char* LASER_CHARGING_5_PNG = "laser_charging_5.png";
inline constexpr const char* LASER_SHOOT_1_PNG = "laser_shoot_1.png";
inline constexpr const char* LASER_SHOOT_2_PNG = "laser_shoot_2.png";
inline constexpr const char* LASER_SHOOT_3_PNG = "laser_shoot_3.png";
inline constexpr const char* LASER_SHOOT_4_PNG = "laser_shoot_4.png";
inline constexpr const char* LASER_EMITTER_ON_PNG = "laser_emitter_on.png";
inline constexpr const char* LASER_POINT_1_PNG = "laser_point_1.png";
inline constexpr const char* LASER_POINT_2_PNG = "laser_point_2.png";
inline constexpr const char* LASER_POINT_3_PNG = "laser_point_3.png";
inline constexpr const char* ALIEN_HEAD_1_PNG = "alien_head_1.png";
inline constexpr const char* ALIEN_HEAD_2_PNG = "alien_head_2.png";
inline constexpr const char* ALIEN_BASE_1_PNG = "alien_base_1.png";
inline constexpr const char* ALIEN_BASE_2_PNG = "alien_base_2.png";
inline constexpr const char* ALIEN_PROPELLANT_1_PNG = "alien_propellant_1.png";
inline constexpr const char* ALIEN_PROPELLANT_2_PNG = "alien_propellant_2.png";
inline constexpr const char* SATELLITE_A1_1_PNG = "satellite_a1_1.png";
inline constexpr const char* SATELLITE_A1_2_PNG = "satellite_a1_2.png";
inline constexpr const char* SATELLITE_A2_1_PNG = "satellite_a2_1.png";
inline constexpr const char* SATELLITE_A2_2_PNG = "satellite_a2_2.png";

// The pause menu, the end-of-level overlay and the game-over scene.
inline constexpr const char* PAUSE_WINDOW_PNG = "pause_window.png";
inline constexpr const char* PAUSE_BUTTON_1_PNG = "pause_button_1.png";
inline constexpr const char* MENU_BUTTON_1_PNG = "menu_button_1.png";
inline constexpr const char* MENU_BUTTON_2_PNG = "menu_button_2.png";
inline constexpr const char* PLAY_BUTTON_1_PNG = "play_button_1.png";
inline constexpr const char* PLAY_BUTTON_2_PNG = "play_button_2.png";
inline constexpr const char* RESTART_BUTTON_1_PNG = "restart_button_1.png";
inline constexpr const char* RESTART_BUTTON_2_PNG = "restart_button_2.png";
inline constexpr const char* MENU_BUTTON_POS_LEVEL_1_PNG = "menu_button_pos_level_1.png";
inline constexpr const char* MENU_BUTTON_POS_LEVEL_2_PNG = "menu_button_pos_level_2.png";
inline constexpr const char* RESTART_BUTTON_POS_LEVEL_1_PNG = "restart_button_pos_level_1.png";
inline constexpr const char* RESTART_BUTTON_POS_LEVEL_2_PNG = "restart_button_pos_level_2.png";
inline constexpr const char* PLAY_BUTTON_POS_LEVEL_1_PNG = "play_button_pos_level_1.png";
inline constexpr const char* PLAY_BUTTON_POS_LEVEL_2_PNG = "play_button_pos_level_2.png";
inline constexpr const char* FACEBOOK_SHARE_BUTTON_PNG = "facebook_share_button.png";
inline constexpr const char* POS_LEVEL_WALL_PNG = "pos_level_wall.png";
inline constexpr const char* POS_LEVEL_DISPLAY_PNG = "pos_level_display.png";
inline constexpr const char* FACEBOOK_SHARE_CHAINS_PNG = "facebook_share_chains.png";
inline constexpr const char* VENTILATOR_POS_LEVEL_PNG = "ventilator_pos_level.png";
inline constexpr const char* POS_LEVEL_BATTERY_1_PNG = "pos_level_battery_1.png";
inline constexpr const char* POS_LEVEL_BATTERY_2_PNG = "pos_level_battery_2.png";
inline constexpr const char* POS_LEVEL_BATTERY_3_PNG = "pos_level_battery_3.png";
inline constexpr const char* GAME_OVER_SCREEN_PNG = "game_over_screen.png";
inline constexpr const char* TRY_AGAIN_BUTTON_PNG = "try_again_button.png";
inline constexpr const char* MAIN_MENU_BUTTON_PNG = "main_menu_button.png";

// The tutorial: boards and characters are sprite-sheet frames.
inline constexpr const char* TUTORIAL_BOX_START_TUTORIAL_1_PNG = "tutorial_box_start_tutorial_1.png";
inline constexpr const char* TUTORIAL_BOX_START_TUTORIAL_2_PNG = "tutorial_box_start_tutorial_2.png";
inline constexpr const char* TUTORIAL_BOX_HIT_HOOK_ON_MONKEY_1_PNG = "tutorial_box_hit_hook_on_monkey_1.png";
inline constexpr const char* TUTORIAL_BOX_HIT_HOOK_ON_MONKEY_2_PNG = "tutorial_box_hit_hook_on_monkey_2.png";
inline constexpr const char* TUTORIAL_BOX_HIT_HOOK_ON_MONKEY_3_PNG = "tutorial_box_hit_hook_on_monkey_3.png";
inline constexpr const char* TUTORIAL_BOX_NO_HIT_HOOK_ON_MONKEY_1_PNG =
    "tutorial_box_no_hit_hook_on_monkey_1.png";
inline constexpr const char* TUTORIAL_BOX_NO_HIT_HOOK_ON_MONKEY_2_PNG =
    "tutorial_box_no_hit_hook_on_monkey_2.png";
inline constexpr const char* TUTORIAL_BOX_END_TUTORIAL_PNG = "tutorial_box_end_tutorial.png";
inline constexpr const char* TUTORIAL_BOX_GAME_OVER_PNG = "tutorial_box_game_over.png";
inline constexpr const char* TUTORIAL_SEC_1_PNG = "tutorial_sec_1.png";
inline constexpr const char* TUTORIAL_SEC_2_PNG = "tutorial_sec_2.png";
inline constexpr const char* TUTORIAL_SEC_3_PNG = "tutorial_sec_3.png";
inline constexpr const char* TUTORIAL_SEC_4_PNG = "tutorial_sec_4.png";
inline constexpr const char* TUTORIAL_SEC_5_PNG = "tutorial_sec_5.png";
inline constexpr const char* TUTORIAL_BOX_ARROW_PNG = "tutorial_box_arrow.png";
inline constexpr const char* TUTORIAL_HAND_PNG = "tutorial_hand.png";
inline constexpr const char* TUTORIAL_ARROW_PNG = "tutorial_arrow.png";
inline constexpr const char* TUTORIAL_NEXT_BTN_1_PNG = "tutorial_next_btn_1.png";
inline constexpr const char* TUTORIAL_NEXT_BTN_2_PNG = "tutorial_next_btn_2.png";

// The world summary.
inline constexpr const char* WORLD_COMPLETE_BACKGROUND_PNG = "world_complete_background.png";
inline constexpr const char* WORLD_INCOMPLETE_BACKGROUND_PNG = "world_incomplete_background.png";
inline constexpr const char* POS_WORLD_CONFIRM_1_PNG = "pos_world_confirm_1.png";
inline constexpr const char* POS_WORLD_CONFIRM_2_PNG = "pos_world_confirm_2.png";
inline constexpr const char* NEXT_WORLD_PROGRESS_BAR_PNG = "next_world_progress_bar.png";
inline constexpr const char* NEXT_WORLD_PROGRESS_BAR_BACKGROUND_PNG =
    "next_world_progress_bar_background.png";

// The flight between worlds.
inline constexpr const char* SPACESHIP_TRANSITION_1_PNG = "spaceship_transition_1.png";
inline constexpr const char* SPACESHIP_TRANSITION_2_PNG = "spaceship_transition_2.png";
inline constexpr const char* SPACESHIP_TRANSITION_3_PNG = "spaceship_transition_3.png";
inline constexpr const char* SPACESHIP_TRANSITION_4_PNG = "spaceship_transition_4.png";
inline constexpr const char* TRANSITION_SPEED_PNG = "transition_speed.png";
inline constexpr const char* TRANSITION_ASTEROIDS_BACKGROUND_1_PNG = "transition_asteroids_background_1.png";
inline constexpr const char* TRANSITION_ASTEROIDS_BACKGROUND_2_PNG = "transition_asteroids_background_2.png";
inline constexpr const char* TRANSITION_ASTEROIDS_BACKGROUND_3_PNG = "transition_asteroids_background_3.png";
inline constexpr const char* TRANSITION_ASTEROIDS_BACKGROUND_4_PNG = "transition_asteroids_background_4.png";
inline constexpr const char* TRANSITION_SATELLITES_BACKGROUND_PNG = "transition_satellites_background.png";
inline constexpr const char* NEXT_PACKAGE_PNG = "next_package.png";
inline constexpr const char* TRANSITION_BACKGROUND_1_PNG = "transition_background_1.png";
inline constexpr const char* TRANSITION_BACKGROUND_2_PNG = "transition_background_2.png";

// The ending.
inline constexpr const char* FINAL_BRONZE_PNG = "final_bronze.png";
inline constexpr const char* FINAL_SILVER_PNG = "final_silver.png";
inline constexpr const char* FINAL_GOLD_PNG = "final_gold.png";
inline constexpr const char* FINAL_SCREEN_1_PNG = "final_screen_1.png";
inline constexpr const char* FINAL_SCREEN_2_PNG = "final_screen_2.png";

// The credits.
inline constexpr const char* ZENTOVALE_PNG = "zentovale.png";
inline constexpr const char* SPACESHIP_ABOUT_PNG = "spaceship_about.png";
inline constexpr const char* ALIEN_ABOUT_PNG = "alien_about.png";
inline constexpr const char* THANKS_ABOUT_PNG = "thanks_about.png";

// The volume settings.
inline constexpr const char* WALL_VOLUME_PNG = "wall_volume.png";
inline constexpr const char* VOLUME_DISPLAY_PNG = "volume_display.png";
inline constexpr const char* VOLUME_CONFIRM_BUTTON_1_PNG = "volume_confirm_button_1.png";
inline constexpr const char* VOLUME_CONFIRM_BUTTON_2_PNG = "volume_confirm_button_2.png";
inline constexpr const char* SLIDER_BACKGROUND_PNG = "slider_background.png";
inline constexpr const char* SLIDER_PROGRESS_PNG = "slider_progress.png";
inline constexpr const char* SLIDER_KNOB_PNG = "slider_knob.png";

// --- Formatted picture families -------------------------------------------------------------------
inline constexpr int NARRATIVE_PAGE_COUNT = 8;
inline constexpr const char* NARRATIVE_PNG_FORMAT = "narrative_%d.png";  // pages 1 to 8
inline constexpr const char* WORLD_OPEN_PNG_FORMAT = "%s_open.png";      // world name
inline constexpr const char* WORLD_LOCKED_PNG_FORMAT = "%s_locked.png";  // world name
// "background_" + small world name + "_1.png" / "_2.png": the in-game background halves.
inline constexpr const char* IN_GAME_BACKGROUND_PREFIX = "background_";
// "select_level_background_" + small world name + "_1.png" / "_2.png".
inline constexpr const char* SELECT_LEVEL_BACKGROUND_PREFIX = "select_level_background_";
inline constexpr const char* BACKGROUND_LEFT_SUFFIX = "_1.png";
inline constexpr const char* BACKGROUND_RIGHT_SUFFIX = "_2.png";
// A kinematic asteroid's picture: the name up to its first "." followed by this.
inline constexpr const char* KINEMATIC_PICTURE_SUFFIX = "_s.png";

std::string narrativePicture(int page);                        // "narrative_3.png"
std::string worldOpenPicture(const std::string& worldName);    // "earth_open.png"
std::string worldLockedPicture(const std::string& worldName);  // "earth_locked.png"
std::string inGameBackground(int world, bool right);           // "background_moon_2.png"
std::string selectLevelBackground(int world, bool right);      // "select_level_background_mars_1.png"
std::string kinematicPicture(const std::string& picture);      // "rock.png" -> "rock_s.png"

// --- The registry ---------------------------------------------------------------------------------
// Every fixed name above with how it is loaded and where it shows; expectedFiles() adds the
// formatted families.
inline constexpr Entry FIXED_ENTRIES[] = {
    // Catalogues, fonts, maps, sheets loaded by name
    {RESOURCES_XML, Kind::CATALOGUE},
    {LEVELS_XML, Kind::CATALOGUE},
    {YANONE_KAFFEESATZ_BOLD_1_FNT, Kind::FONT},
    {YANONE_KAFFEESATZ_BOLD_2_FNT, Kind::FONT},
    {OBELIXPROB_CYR_FNT, Kind::FONT},
    {OBELIXPROB_CYR_2_FNT, Kind::FONT},
    {LEVEL_TUTORIAL_TMX, Kind::MAP},
    {BACKGROUND_EARTH_SS_SHEET, Kind::SHEET, Scene::ABOUT},
    // Physics definitions named by code; the map-named ones are added by expectedFiles()
    {SPACESHIP_XML, Kind::BODY, Scene::GAME},
    {ALIEN_XML, Kind::BODY, Scene::GAME},
    {ASTRONAUT_BODY_XML, Kind::BODY, Scene::GAME},
    {ASTRONAUT_HEAD_XML, Kind::BODY, Scene::GAME},
    // Start-up: the logo scene, shown before anything is loaded
    {LOGO_BACKGROUND_PNG, Kind::FILE_PICTURE, Scene::BOOT, 854, 480, SizeRule::AT_LEAST},
    {TRAIL_LOGO_PNG, Kind::FILE_PICTURE, Scene::BOOT},
    {TRAIL_MASK_PNG, Kind::FILE_PICTURE, Scene::BOOT},
    {SPACESHIP_LOGO_PNG, Kind::FILE_PICTURE, Scene::BOOT},
    {KORVELAB3_NAME_LOGO_PNG, Kind::FILE_PICTURE, Scene::BOOT},
    // The loading screen: its first showing comes before any package is loaded
    {LOADING_BACKGROUND_PNG, Kind::ANY_PICTURE, Scene::BOOT, 854, 480, SizeRule::AT_LEAST},
    {SPACESHIP_LOADING_PNG, Kind::ANY_PICTURE, Scene::BOOT},
    {FLAME_1_PNG, Kind::ANY_PICTURE, Scene::BOOT},
    {FLAME_2_PNG, Kind::ANY_PICTURE, Scene::BOOT},
    {FLAME_3_PNG, Kind::ANY_PICTURE, Scene::BOOT},
    {FLAME_4_PNG, Kind::ANY_PICTURE, Scene::BOOT},
    {LOADING_PROGRESS_BAR_PNG, Kind::ANY_PICTURE, Scene::BOOT},
    {LOADING_PROGRESS_BAR_BACKGROUND_PNG, Kind::ANY_PICTURE, Scene::BOOT},
    // The story
    {SKIPE_NARRATIVE_UP_PNG, Kind::ANY_PICTURE, Scene::NARRATIVE},
    {SKIPE_NARRATIVE_DOWN_PNG, Kind::ANY_PICTURE, Scene::NARRATIVE},
    // The title menu
    {TITLE_SCREEN_PNG, Kind::ANY_PICTURE, Scene::MENU, 854, 480, SizeRule::AT_LEAST},
    {START_BUTTON_PNG, Kind::ANY_PICTURE, Scene::MENU},
    {BUTTON_TUTORIAL_PNG, Kind::ANY_PICTURE, Scene::MENU},
    {BUTTON_CONFIG_PNG, Kind::ANY_PICTURE, Scene::MENU},
    {BUTTON_ABOUT_PNG, Kind::ANY_PICTURE, Scene::MENU},
    // The yes/no dialog: the exit question of the menu and the tutorial question of the level selection
    {POPUP_YES_NO_BACKGROUND_PNG, Kind::ANY_PICTURE, Scene::MENU | Scene::SELECT_LEVEL},
    {POPUP_NO_BUTTON_1_PNG, Kind::ANY_PICTURE, Scene::MENU | Scene::SELECT_LEVEL},
    {POPUP_NO_BUTTON_2_PNG, Kind::ANY_PICTURE, Scene::MENU | Scene::SELECT_LEVEL},
    {POPUP_YES_BUTTON_1_PNG, Kind::ANY_PICTURE, Scene::MENU | Scene::SELECT_LEVEL},
    {POPUP_YES_BUTTON_2_PNG, Kind::ANY_PICTURE, Scene::MENU | Scene::SELECT_LEVEL},
    // World selection: every picture is a sprite-sheet frame
    {BACKGROUND_WORLD_SELECT_PNG, Kind::FRAME_PICTURE, Scene::SELECT_WORLD, 854, 480, SizeRule::AT_LEAST},
    {SELECT_WORLD_WALL_PNG, Kind::FRAME_PICTURE, Scene::SELECT_WORLD},
    {RIGHT_ARROW_PNG, Kind::FRAME_PICTURE, Scene::SELECT_WORLD},
    {LEFT_ARROW_PNG, Kind::FRAME_PICTURE, Scene::SELECT_WORLD},
    {BACK_BUTTON_WORLD_SELECT_1_PNG, Kind::FRAME_PICTURE, Scene::SELECT_WORLD},
    {BACK_BUTTON_WORLD_SELECT_2_PNG, Kind::FRAME_PICTURE, Scene::SELECT_WORLD},
    {PAGINATION_MARK_PNG, Kind::FRAME_PICTURE, Scene::SELECT_WORLD},
    {SELECT_WORLD_STAR_PNG, Kind::FRAME_PICTURE, Scene::SELECT_WORLD},
    {SELECT_WORLD_WATCH_PNG, Kind::FRAME_PICTURE, Scene::SELECT_WORLD},
    // Level selection
    {SELECT_LEVEL_BACK_BUTTON_PNG, Kind::FRAME_PICTURE, Scene::SELECT_LEVEL},
    {LEVEL_OPEN_PNG, Kind::FRAME_PICTURE, Scene::SELECT_LEVEL},
    {SCROLL_BACKGROUND_SELECT_LEVEL_PNG, Kind::ANY_PICTURE, Scene::SELECT_LEVEL},
    {SCROLL_KNOT_SELECT_LEVEL_PNG, Kind::ANY_PICTURE, Scene::SELECT_LEVEL},
    {SCROLL_KNOT_SELECTED_SELECT_LEVEL_PNG, Kind::ANY_PICTURE, Scene::SELECT_LEVEL},
    {TOTAL_WORLD_TIME_DISPLAY_PNG, Kind::ANY_PICTURE, Scene::SELECT_LEVEL},
    {TOTAL_WORLD_STAR_DISPLAY_PNG, Kind::ANY_PICTURE, Scene::SELECT_LEVEL},
    {LOCK_PNG, Kind::ANY_PICTURE, Scene::SELECT_LEVEL},
    {SELECT_LEVEL_PROGRESS_BAR_BACKGROUND_PNG, Kind::ANY_PICTURE, Scene::SELECT_LEVEL},
    {SELECT_LEVEL_PROGRESS_BAR_PNG, Kind::ANY_PICTURE, Scene::SELECT_LEVEL},
    {LEVEL_STAR_1_PNG, Kind::ANY_PICTURE, Scene::SELECT_LEVEL},
    {LEVEL_STAR_2_PNG, Kind::ANY_PICTURE, Scene::SELECT_LEVEL},
    {LEVEL_STAR_3_PNG, Kind::ANY_PICTURE, Scene::SELECT_LEVEL},
    {CONQUER_FLAG_PNG, Kind::ANY_PICTURE, Scene::SELECT_LEVEL},
    {LEVEL_LOCKED_PNG, Kind::ANY_PICTURE, Scene::SELECT_LEVEL},
    // The game loader screen
    {GAME_LOADER_SCREEN_PNG, Kind::ANY_PICTURE, Scene::GAME_LOADER, 854, 480, SizeRule::AT_LEAST},
    {GAME_LOADER_LABEL_LOADING_PNG, Kind::ANY_PICTURE, Scene::GAME_LOADER},
    {GAME_LOADER_PROGRESS_BAR_PNG, Kind::ANY_PICTURE, Scene::GAME_LOADER},
    {GAME_LOADER_PROGRESS_BAR_BACKGROUND_PNG, Kind::ANY_PICTURE, Scene::GAME_LOADER},
    {GAME_LOADER_LABEL_PLAY_PNG, Kind::ANY_PICTURE, Scene::GAME_LOADER},
    {GAME_LOADER_PLAY_1_PNG, Kind::ANY_PICTURE, Scene::GAME_LOADER},
    {GAME_LOADER_PLAY_2_PNG, Kind::ANY_PICTURE, Scene::GAME_LOADER},
    {GAME_LOADER_LABEL_BACK_PNG, Kind::ANY_PICTURE, Scene::GAME_LOADER},
    {GAME_LOADER_BACK_1_PNG, Kind::ANY_PICTURE, Scene::GAME_LOADER},
    {GAME_LOADER_BACK_2_PNG, Kind::ANY_PICTURE, Scene::GAME_LOADER},
    // Play: controls, gun, hook, astronauts and the level clock
    {RETRACT_PANEL_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {SHOOT_BTN_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {RETRACT_BTN_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {RING_RETRACT_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {STOP_RETRACT_BTN_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {HOOK_GUN_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {ARROW_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {HOOK_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {PARTICLE_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {ASTRONAUT_COMPLETE_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {ASTRONAUT_LASER_DIE_1_PNG, Kind::ANY_PICTURE, Scene::GAME, 155, 155, SizeRule::EXACT},
    {ASTRONAUT_LASER_DIE_2_PNG, Kind::ANY_PICTURE, Scene::GAME, 155, 155, SizeRule::EXACT},
    {ASTRONAUT_LASER_DIE_3_PNG, Kind::ANY_PICTURE, Scene::GAME, 155, 155, SizeRule::EXACT},
    {ASTRONAUT_LASER_DIE_4_PNG, Kind::ANY_PICTURE, Scene::GAME, 155, 155, SizeRule::EXACT},
    {ASTRONAUT_LASER_DIE_5_PNG, Kind::ANY_PICTURE, Scene::GAME, 155, 155, SizeRule::EXACT},
    {ASTRONAUT_LASER_DIE_6_PNG, Kind::ANY_PICTURE, Scene::GAME, 155, 155, SizeRule::EXACT},
    {EMPTY_PNG, Kind::ANY_PICTURE, Scene::GAME, 2, 2, SizeRule::EXACT},
    {BATTERY_NONE_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {BATTERY_1_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {BATTERY_2_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {BATTERY_3_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {TIMER_DISPLAY_PNG, Kind::ANY_PICTURE, Scene::GAME},
    // Hazards: lasers, aliens and satellites
    {LASER_CHARGING_1_PNG, Kind::ANY_PICTURE, Scene::GAME, 200, 200, SizeRule::EXACT},
    {LASER_CHARGING_2_PNG, Kind::ANY_PICTURE, Scene::GAME, 200, 200, SizeRule::EXACT},
    {LASER_CHARGING_3_PNG, Kind::ANY_PICTURE, Scene::GAME, 200, 200, SizeRule::EXACT},
    {LASER_CHARGING_4_PNG, Kind::ANY_PICTURE, Scene::GAME, 200, 200, SizeRule::EXACT},
    {LASER_CHARGING_5_PNG, Kind::ANY_PICTURE, Scene::GAME, 200, 200, SizeRule::EXACT},
    {LASER_SHOOT_1_PNG, Kind::ANY_PICTURE, Scene::GAME, 200, 200, SizeRule::EXACT},
    {LASER_SHOOT_2_PNG, Kind::ANY_PICTURE, Scene::GAME, 200, 200, SizeRule::EXACT},
    {LASER_SHOOT_3_PNG, Kind::ANY_PICTURE, Scene::GAME, 200, 200, SizeRule::EXACT},
    {LASER_SHOOT_4_PNG, Kind::ANY_PICTURE, Scene::GAME, 200, 200, SizeRule::EXACT},
    {LASER_EMITTER_ON_PNG, Kind::ANY_PICTURE, Scene::GAME, 200, 200, SizeRule::EXACT},
    {LASER_POINT_1_PNG, Kind::ANY_PICTURE, Scene::GAME, 30, 30, SizeRule::EXACT},
    {LASER_POINT_2_PNG, Kind::ANY_PICTURE, Scene::GAME, 30, 30, SizeRule::EXACT},
    {LASER_POINT_3_PNG, Kind::ANY_PICTURE, Scene::GAME, 30, 30, SizeRule::EXACT},
    {ALIEN_HEAD_1_PNG, Kind::FRAME_PICTURE, Scene::GAME, 81, 102, SizeRule::EXACT},
    {ALIEN_HEAD_2_PNG, Kind::FRAME_PICTURE, Scene::GAME, 81, 102, SizeRule::EXACT},
    {ALIEN_BASE_1_PNG, Kind::FRAME_PICTURE, Scene::GAME, 81, 102, SizeRule::EXACT},
    {ALIEN_BASE_2_PNG, Kind::FRAME_PICTURE, Scene::GAME, 81, 102, SizeRule::EXACT},
    {ALIEN_PROPELLANT_1_PNG, Kind::FRAME_PICTURE, Scene::GAME, 81, 102, SizeRule::EXACT},
    {ALIEN_PROPELLANT_2_PNG, Kind::FRAME_PICTURE, Scene::GAME, 81, 102, SizeRule::EXACT},
    {SATELLITE_A1_1_PNG, Kind::ANY_PICTURE, Scene::GAME, 150, 97, SizeRule::EXACT},
    {SATELLITE_A1_2_PNG, Kind::ANY_PICTURE, Scene::GAME, 150, 97, SizeRule::EXACT},
    {SATELLITE_A2_1_PNG, Kind::ANY_PICTURE, Scene::GAME, 65, 101, SizeRule::EXACT},
    {SATELLITE_A2_2_PNG, Kind::ANY_PICTURE, Scene::GAME, 65, 101, SizeRule::EXACT},
    // The pause menu, the end-of-level overlay and the game-over scene
    {PAUSE_WINDOW_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {PAUSE_BUTTON_1_PNG, Kind::FRAME_PICTURE, Scene::GAME},
    {MENU_BUTTON_1_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {MENU_BUTTON_2_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {PLAY_BUTTON_1_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {PLAY_BUTTON_2_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {RESTART_BUTTON_1_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {RESTART_BUTTON_2_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {MENU_BUTTON_POS_LEVEL_1_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {MENU_BUTTON_POS_LEVEL_2_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {RESTART_BUTTON_POS_LEVEL_1_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {RESTART_BUTTON_POS_LEVEL_2_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {PLAY_BUTTON_POS_LEVEL_1_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {PLAY_BUTTON_POS_LEVEL_2_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {FACEBOOK_SHARE_BUTTON_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {POS_LEVEL_WALL_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {POS_LEVEL_DISPLAY_PNG, Kind::FRAME_PICTURE, Scene::GAME},
    {FACEBOOK_SHARE_CHAINS_PNG, Kind::FRAME_PICTURE, Scene::GAME},
    {VENTILATOR_POS_LEVEL_PNG, Kind::FRAME_PICTURE, Scene::GAME},
    {POS_LEVEL_BATTERY_1_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {POS_LEVEL_BATTERY_2_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {POS_LEVEL_BATTERY_3_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {GAME_OVER_SCREEN_PNG, Kind::ANY_PICTURE, Scene::GAME, 854, 480, SizeRule::AT_LEAST},
    {TRY_AGAIN_BUTTON_PNG, Kind::ANY_PICTURE, Scene::GAME},
    {MAIN_MENU_BUTTON_PNG, Kind::ANY_PICTURE, Scene::GAME},
    // The tutorial: boards and characters are sprite-sheet frames
    {TUTORIAL_BOX_START_TUTORIAL_1_PNG, Kind::FRAME_PICTURE, Scene::TUTORIAL},
    {TUTORIAL_BOX_START_TUTORIAL_2_PNG, Kind::FRAME_PICTURE, Scene::TUTORIAL},
    {TUTORIAL_BOX_HIT_HOOK_ON_MONKEY_1_PNG, Kind::FRAME_PICTURE, Scene::TUTORIAL},
    {TUTORIAL_BOX_HIT_HOOK_ON_MONKEY_2_PNG, Kind::FRAME_PICTURE, Scene::TUTORIAL},
    {TUTORIAL_BOX_HIT_HOOK_ON_MONKEY_3_PNG, Kind::FRAME_PICTURE, Scene::TUTORIAL},
    {TUTORIAL_BOX_NO_HIT_HOOK_ON_MONKEY_1_PNG, Kind::FRAME_PICTURE, Scene::TUTORIAL},
    {TUTORIAL_BOX_NO_HIT_HOOK_ON_MONKEY_2_PNG, Kind::FRAME_PICTURE, Scene::TUTORIAL},
    {TUTORIAL_BOX_END_TUTORIAL_PNG, Kind::FRAME_PICTURE, Scene::TUTORIAL},
    {TUTORIAL_BOX_GAME_OVER_PNG, Kind::FRAME_PICTURE, Scene::TUTORIAL},
    {TUTORIAL_SEC_1_PNG, Kind::FRAME_PICTURE, Scene::TUTORIAL},
    {TUTORIAL_SEC_2_PNG, Kind::FRAME_PICTURE, Scene::TUTORIAL},
    {TUTORIAL_SEC_3_PNG, Kind::FRAME_PICTURE, Scene::TUTORIAL},
    {TUTORIAL_SEC_4_PNG, Kind::FRAME_PICTURE, Scene::TUTORIAL},
    {TUTORIAL_SEC_5_PNG, Kind::FRAME_PICTURE, Scene::TUTORIAL},
    {TUTORIAL_BOX_ARROW_PNG, Kind::ANY_PICTURE, Scene::TUTORIAL},
    {TUTORIAL_HAND_PNG, Kind::ANY_PICTURE, Scene::TUTORIAL},
    {TUTORIAL_ARROW_PNG, Kind::ANY_PICTURE, Scene::TUTORIAL},
    {TUTORIAL_NEXT_BTN_1_PNG, Kind::ANY_PICTURE, Scene::TUTORIAL},
    {TUTORIAL_NEXT_BTN_2_PNG, Kind::ANY_PICTURE, Scene::TUTORIAL},
    // The world summary
    {WORLD_COMPLETE_BACKGROUND_PNG, Kind::ANY_PICTURE, Scene::NEXT_PACKAGE, 854, 480, SizeRule::AT_LEAST},
    {WORLD_INCOMPLETE_BACKGROUND_PNG, Kind::ANY_PICTURE, Scene::NEXT_PACKAGE, 854, 480, SizeRule::AT_LEAST},
    {POS_WORLD_CONFIRM_1_PNG, Kind::ANY_PICTURE, Scene::NEXT_PACKAGE},
    {POS_WORLD_CONFIRM_2_PNG, Kind::ANY_PICTURE, Scene::NEXT_PACKAGE},
    {NEXT_WORLD_PROGRESS_BAR_PNG, Kind::ANY_PICTURE, Scene::NEXT_PACKAGE},
    {NEXT_WORLD_PROGRESS_BAR_BACKGROUND_PNG, Kind::ANY_PICTURE, Scene::NEXT_PACKAGE},
    // The flight between worlds
    {SPACESHIP_TRANSITION_1_PNG, Kind::ANY_PICTURE, Scene::TRANSITION, 167, 149, SizeRule::EXACT},
    {SPACESHIP_TRANSITION_2_PNG, Kind::ANY_PICTURE, Scene::TRANSITION, 167, 149, SizeRule::EXACT},
    {SPACESHIP_TRANSITION_3_PNG, Kind::ANY_PICTURE, Scene::TRANSITION, 167, 149, SizeRule::EXACT},
    {SPACESHIP_TRANSITION_4_PNG, Kind::ANY_PICTURE, Scene::TRANSITION, 167, 149, SizeRule::EXACT},
    {TRANSITION_SPEED_PNG, Kind::ANY_PICTURE, Scene::TRANSITION},
    {TRANSITION_ASTEROIDS_BACKGROUND_1_PNG, Kind::ANY_PICTURE, Scene::TRANSITION},
    {TRANSITION_ASTEROIDS_BACKGROUND_2_PNG, Kind::ANY_PICTURE, Scene::TRANSITION},
    {TRANSITION_ASTEROIDS_BACKGROUND_3_PNG, Kind::ANY_PICTURE, Scene::TRANSITION},
    {TRANSITION_ASTEROIDS_BACKGROUND_4_PNG, Kind::ANY_PICTURE, Scene::TRANSITION},
    {TRANSITION_SATELLITES_BACKGROUND_PNG, Kind::ANY_PICTURE, Scene::TRANSITION},
    {NEXT_PACKAGE_PNG, Kind::ANY_PICTURE, Scene::TRANSITION},
    {TRANSITION_BACKGROUND_1_PNG, Kind::ANY_PICTURE, Scene::TRANSITION, 428, 480, SizeRule::AT_LEAST},
    {TRANSITION_BACKGROUND_2_PNG, Kind::ANY_PICTURE, Scene::TRANSITION, 428, 480, SizeRule::AT_LEAST},
    // The ending
    {FINAL_BRONZE_PNG, Kind::ANY_PICTURE, Scene::ENDING},
    {FINAL_SILVER_PNG, Kind::ANY_PICTURE, Scene::ENDING},
    {FINAL_GOLD_PNG, Kind::ANY_PICTURE, Scene::ENDING},
    {FINAL_SCREEN_1_PNG, Kind::ANY_PICTURE, Scene::ENDING},
    {FINAL_SCREEN_2_PNG, Kind::ANY_PICTURE, Scene::ENDING},
    // The credits
    {ZENTOVALE_PNG, Kind::ANY_PICTURE, Scene::ABOUT},
    {SPACESHIP_ABOUT_PNG, Kind::ANY_PICTURE, Scene::ABOUT},
    {ALIEN_ABOUT_PNG, Kind::ANY_PICTURE, Scene::ABOUT},
    {THANKS_ABOUT_PNG, Kind::ANY_PICTURE, Scene::ABOUT},
    // The volume settings
    {WALL_VOLUME_PNG, Kind::ANY_PICTURE, Scene::VOLUME, 854, 480, SizeRule::AT_LEAST},
    {VOLUME_DISPLAY_PNG, Kind::ANY_PICTURE, Scene::VOLUME},
    {VOLUME_CONFIRM_BUTTON_1_PNG, Kind::ANY_PICTURE, Scene::VOLUME},
    {VOLUME_CONFIRM_BUTTON_2_PNG, Kind::ANY_PICTURE, Scene::VOLUME},
    {SLIDER_BACKGROUND_PNG, Kind::ANY_PICTURE, Scene::VOLUME},
    {SLIDER_PROGRESS_PNG, Kind::ANY_PICTURE, Scene::VOLUME},
    {SLIDER_KNOB_PNG, Kind::ANY_PICTURE, Scene::VOLUME},
};

// The fixed entries followed by the map-named physics definitions and the expanded families:
// the list the data check walks.
std::vector<ExpectedFile> expectedFiles();

}  // namespace ZENTOVALE::files
