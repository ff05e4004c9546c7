// The autopilot's judgement: from what it sees (Senses) it decides what its hands do each frame.
// In order: close whatever window holds the game (dialog lines, the offer, the tutorial, the
// level-up panel, the lose screen, an ad); keep the whale alive (breathe and drink at the surface,
// eat when hungry, rest when tired, bite what bites it, swim away when hurt badly); then do what
// the mission box says: follow the arrow to its zone, find the thing the line names among what it
// sees or remembers, and use on it the button that comes up in reach (eat, take, talk, give,
// recruit, sleep) or bite it, or swim into it to knock it away.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "autopilot/Hands.h"
#include "autopilot/Senses.h"
#include "engine/math/Vector3.h"

namespace pelagic {

// What a mission line asks for, as a player reads it.
enum class Deed { None, Go, Eat, Fight, Take, Talk, Give, Knock, Sleep, Recruit, Breed };

struct Reading {
    Deed deed = Deed::None;
    std::string target;  // the name of the thing the line names, as seen in the sea; may be empty
};

// Reads a mission line against the names of the things the autopilot knows. Public for its test.
Reading ReadMissionLine(const std::string& line, const std::vector<std::string>& known_names);

class Pilot {
public:
    // One decision, made before each frame. `real_dt` is the frame's unscaled time.
    void Decide(const Sight& sight, Hands& hands, float game_time, float real_time);

    // What it is doing now, for the stuck message and the log.
    const std::string& doing() const { return doing_; }

    // Leaves the side quests alone (their givers and lines).
    void IgnoreSideQuests() { side_quests_ = false; }

    // A go-to order from outside (tests): swim to `point` until within `radius`.
    void GoTo(engine::Vector3 point) {
        order_ = point;
        has_order_ = true;
    }

private:
    struct Memory {
        std::string name;
        ThingKind kind;
        engine::Vector3 position;
        bool gone = false;  // looked for where it was and not seen there
    };

    bool HandleWindows(const Sight& s, Hands& hands, float real_time);
    void Remember(const Sight& s);
    // Steers toward `point` (depth kept under the surface unless `surface`), returns the
    // horizontal distance left.
    float Steer(const Sight& s, Hands& hands, engine::Vector3 point, bool surface, float speed = 1);
    void SteerAway(const Sight& s, Hands& hands, engine::Vector3 from);
    const SeenThing* Nearest(const Sight& s, ThingKind kind, bool skip_hurting = true) const;
    const SeenThing* NearestEdible(const Sight& s, ThingKind kind) const;
    bool Inedible(const std::string& name) const;
    std::map<std::string, int> eat_failures_;
    std::map<std::string, float> inedible_until_;
    const SeenThing* NearestNamed(const Sight& s, const std::string& name, Deed deed) const;
    bool PressIf(bool shown, const char* path, Hands& hands, float real_time);
    void Explore(const Sight& s, Hands& hands);
    engine::Vector3 explore_centre_;
    float explore_radius_ = 0.0f;
    void DoMission(const Sight& s, Hands& hands, float game_time, float real_time);
    // Works on one line of the mission box (the main mission's with its arrow, or the side
    // quest's); false when the line gives nothing to go on.
    bool FollowLine(const Sight& s, Hands& hands, const std::string& line, bool arrow,
                    float game_time, float real_time);
    // The context button that acts on `thing` in reach, pressed when it is up.
    bool UseButtonFor(const Sight& s, const SeenThing& thing, Deed deed, Hands& hands,
                      float real_time);
    static bool ButtonUpFor(const Sight& s, ThingKind kind);
    // Whether `deed` can be done to a thing of `kind`.
    static bool Fits(Deed deed, ThingKind kind);
    bool Survive(const Sight& s, Hands& hands, float game_time, float real_time);
    // Spends the gold on the stats' upgrades in the shop now and then.
    bool Shop(const Sight& s, Hands& hands, float game_time, float real_time);
    float last_shop_ = 0.0f;
    float shop_since_ = 0.0f;
    int shop_buys_ = 0;
    bool shopping_ = false;
    // After a creature: bites it when it is in front of the mouth, dashes after it when it gets
    // ahead.
    void Fight(const Sight& s, Hands& hands, const SeenThing& t, float real_time);
    static bool InBiteReach(const Sight& s, const SeenThing& t);
    // How fast things move, from where they were seen a moment ago (a fleeing squid outswims
    // the whale: chased, it never calms down).
    struct Motion {
        engine::Vector3 position;
        float at = 0.0f;
        float speed = 0.0f;
        float distance = 0.0f;  // from the whale
        float opening = 0.0f;   // how fast that distance grows, units/s
    };
    void WatchMotion(const Sight& s);
    const Motion* MotionOf(const SeenThing& t) const;
    std::map<uint64_t, Motion> motion_;
    bool calming_ = false;
    std::map<uint64_t, float> calm_until_;  // creatures left to calm down, until when

    // Swims into reach of `thing`; when the button the deed wants stays down there (a character
    // already talked to, a food just eaten stays in the sea but out of reach), backs off and comes
    // again, so the thing enters reach anew.
    void Approach(const Sight& s, Hands& hands, const SeenThing& thing, bool button_up,
                  float game_time, float speed = 1.0f);
    // Held against rock (the whale does not move while its hands say go): turns and swims off
    // sideways and up for a moment.
    bool Unstick(const Sight& s, Hands& hands, float game_time);

    // Going after one thing too long: left alone for a while.
    bool GivenUp(const SeenThing& t) const;
    void Pursue(const SeenThing& t);

    std::string doing_;
    const engine::GameObject* pursued_ = nullptr;
    float pursued_since_ = 0.0f;
    std::map<const engine::GameObject*, float> given_up_;  // until when
    float close_since_ = -1.0f;
    float retreat_until_ = -1.0f;
    engine::Vector3 retreat_from_;
    engine::Vector3 last_place_;
    float last_place_at_ = 0.0f;
    float unstick_until_ = -1.0f;
    float game_time_ = 0.0f;
    bool moving_ = false;  // the stick says swim
    // Where each thing was last seen, by name and kind (a pearl to take and the whale called
    // Pearl are two things).
    std::map<std::pair<std::string, ThingKind>, Memory> memory_;
    float last_health_ = 1.0f;
    float hurt_at_ = -100.0f;
    float flee_until_ = -1.0f;
    std::string fight_target_;   // what the mission line wants fought, as it reads
    engine::Vector3 flee_from_;  // game time health last fell
    float last_tap_ = -100.0f;   // real time of the last tap (windows want a beat between taps)
    bool drinking_ = false, feeding_ = false, resting_ = false;
    int resurrect_taps_ = 0;
    engine::Vector3 order_;
    bool has_order_ = false;
    // Exploring: waypoints in rings round where the whale started.
    std::vector<engine::Vector3> waypoints_;
    size_t next_waypoint_ = 0;
    bool started_ = false;
    engine::Vector3 home_;
    float zone_reached_at_ = -1.0f;
    std::string last_line_;
    std::string side_line_;
    bool side_quests_ = true;
    // The mission step's zone, as the arrow shows it: the arrow hides while the whale is inside,
    // and near the zone it points at its middle, so its lines seen from two places cross there.
    void TrackZone(const Sight& s);
    // The zone's middle and reach as far as seen; false when the arrow never showed this step.
    bool ZoneCentre(engine::Vector3& centre, float& radius) const;
    // Where exploring circles: the zone's middle, else where the mission line began.
    engine::Vector3 ExploreCentre() const;
    std::string zone_line_;
    bool arrow_seen_ = false, zone_known_ = false;
    engine::Vector3 zone_point_;  // where the whale went in
    engine::Vector3 entry_dir_;   // the arrow's heading there
    engine::Vector3 line_began_at_;
    float line_began_time_ = 0.0f;
    // Sums of the arrow's lines across the sea's plane (least squares: where they cross).
    double ray_xx_ = 0, ray_xz_ = 0, ray_zz_ = 0, ray_bx_ = 0, ray_bz_ = 0;
    double ray_y_ = 0;
    int rays_ = 0;
    engine::Vector3 last_ray_at_;
    // Just in: a little further along the arrow's last heading, off the zone's edge.
    engine::Vector3 last_arrow_dir_;
    float inward_until_ = -1.0f;
    bool was_arrow_ = false;
    float last_game_time_ = -1.0f;
    float still_since_ = 0.0f;  // real time the game clock last moved
    float side_since_ = 0.0f;
    engine::Vector3 side_began_at_;
    int side_waypoint_ = 0;
    std::map<std::string, float> givers_;  // when each quest giver was last entered
    std::string last_giver_;               // the giver last swum into
    std::string near_giver_;               // the giver last seen close
    float near_giver_at_ = -100.0f;
    std::string quest_giver_;            // the giver of the side quest running
    std::set<std::string> done_givers_;  // givers whose quest has been played to its end

    // Things knocked away: a log once rammed counts once, so it is left where it landed. Seen
    // knocked when it moved off while the whale was at it, or when the progress line moved then.
    struct KnockWatch {
        engine::Vector3 position;
        float at = 0.0f;
    };
    void WatchKnocks(const Sight& s);
    std::map<uint64_t, KnockWatch> knock_watch_;  // by the thing's id (see IdOf)
    std::set<uint64_t> knocked_;
    std::string last_progress_;
};

}  // namespace pelagic
