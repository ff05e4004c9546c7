#include "autopilot/Pilot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace pelagic {

namespace {

constexpr const char* kNext = "Talk/DialogWindow/Next";
constexpr const char* kOk = "Talk/ChoiceWindow/Ok";
constexpr const char* kLevelUpOk = "Screens/LevelUp/OkButton";
constexpr const char* kResurrect = "Screens/LoseScreen/ResurrectButton";
constexpr const char* kRestart = "Screens/LoseScreen/RestartButton";
constexpr const char* kShopButton = "Items/ShopButton";
constexpr const char* kShopClose = "Items/Shop/Close";
// Game seconds between two visits to the shop, and the most bought in one visit.
constexpr float kShopEvery = 120.0f;
constexpr int kMostBuys = 12;
// Gold left unspent: a whale that dies can be bought back only with some gold.
constexpr int kGoldKept = 100;
constexpr float kShopPatience = 3.0f;  // game seconds for the shop to open once asked
constexpr const char* kRewardEarned = "Reward earned";
constexpr const char* kEat = "HUD/ContextButtons/EatButton";
constexpr const char* kTake = "HUD/ContextButtons/TakeButton";
constexpr const char* kTalk = "HUD/ContextButtons/TalkButton";
constexpr const char* kGive = "HUD/ContextButtons/GiveButton";
constexpr const char* kAlly = "HUD/ContextButtons/AllyButton";
constexpr const char* kSleep = "HUD/SleepButton";
constexpr const char* kBite = "HUD/AttackButton";
constexpr const char* kDash = "HUD/DashButton";
constexpr const char* kAvatar = "MainMenu/AvatarButton";
constexpr const char* kMenuClose = "MainMenu/Window/Frame/CloseButton";
constexpr const char* kUpgradesTab = "MainMenu/Window/Tabs/UpgradesTab";
// Real seconds the sea may stand still with no window up before the autopilot tries the one
// thing a player can: open the main menu and close it again.
constexpr float kFrozenSeconds = 2.0f;

// Real seconds between two taps on a window: the tutorial ignores taps closer than 0.3 s.
constexpr float kWindowTapGap = 0.35f;
// Game seconds the autopilot works on one side-quest step before it leaves it for the mission.
constexpr float kSideStepPatience = 120.0f;
constexpr float kSideStepPause = 180.0f;
// Game seconds a side-quest step's things are looked for round where it began, and the rings.
constexpr float kSideSearch = 90.0f;
constexpr float kSideRings[3] = {20.0f, 40.0f, 65.0f};
// Units within which a pickup the line does not name is tried.
constexpr float kGuessReach = 20.0f;
// Units within which a giver seen is taken for the one offering a quest that begins, and for how
// many game seconds after it was seen.
constexpr float kGiverNear = 30.0f;
constexpr float kGiverMemory = 5.0f;
// Game seconds before a quest giver offers its quest again.
constexpr float kGiverRearm = 300.0f;
// Units from where the whale entered a step's zone within which it fights for that step (a
// creature beyond may have fled out of the zone).
constexpr float kZoneReach = 35.0f;
// Game seconds the autopilot goes after one thing (food out of reach, a creature that always
// gets away) before it leaves it alone for a while, and how long.
constexpr float kPursuitPatience = 40.0f;
constexpr float kGiveUpFor = 90.0f;
// Times the eat button stays down at food of one name before that food is left alone, and for
// how many game seconds.
constexpr int kEatFailures = 3;
constexpr float kInedibleFor = 300.0f;
// Health under which the whale swims off from what bites it.
constexpr float kFleeHealth = 0.5f;
constexpr float kLastFleeHealth = 0.15f;  // under this, fled whatever the fight
// Game seconds at most a flight lasts once begun.
constexpr float kFleeSeconds = 10.0f;
// Units/s above which a creature chasing the whale is faster than it.
constexpr float kOutswimsWhale = 9.5f;
// Health under which the whale starts no fight of its own: it eats and rests first.
constexpr float kFightHealth = 0.4f;
// Units the whale swims at most to a remembered bed when hurt.
constexpr float kBedTrip = 250.0f;
// Real seconds between two taps on the HUD's buttons.
constexpr float kButtonTapGap = 0.1f;

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string w;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '\'') {
            w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!w.empty()) {
            words.push_back(w);
            w.clear();
        }
    }
    if (!w.empty())
        words.push_back(w);
    for (std::string& word : words) {
        if (word.size() > 2 && word.compare(word.size() - 2, 2, "'s") == 0)
            word.erase(word.size() - 2);
    }
    return words;
}

// Which words of `text` are possessive ("Nettie's net" names the net, not Nettie).
std::vector<bool> Possessives(const std::string& text) {
    std::vector<bool> marks;
    std::string w;
    auto end_word = [&] {
        if (!w.empty())
            marks.push_back(w.size() > 2 && w.compare(w.size() - 2, 2, "'s") == 0);
        w.clear();
    };
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '\'')
            w += c;
        else
            end_word();
    }
    end_word();
    return marks;
}

std::string Singular(const std::string& w) {
    if (w.size() > 4 && w.compare(w.size() - 3, 3, "ies") == 0)
        return w.substr(0, w.size() - 3) + "y";
    if (w.size() > 4 &&
        (w.compare(w.size() - 3, 3, "hes") == 0 || w.compare(w.size() - 3, 3, "ses") == 0)) {
        return w.substr(0, w.size() - 2);
    }
    if (w.size() > 3 && w.back() == 's' && w[w.size() - 2] != 's')
        return w.substr(0, w.size() - 1);
    return w;
}

bool WordMatches(const std::string& line_word, const std::string& name_word) {
    if (line_word == name_word || Singular(line_word) == Singular(name_word))
        return true;
    // "jellyfish" names a "Jelly".
    return name_word.size() >= 4 && line_word.rfind(name_word, 0) == 0;
}

float WrapDegrees(float a) {
    while (a > 180.0f)
        a -= 360.0f;
    while (a < -180.0f)
        a += 360.0f;
    return a;
}

struct Verb {
    const char* word;
    Deed deed;
};
constexpr Verb kVerbs[] = {
    {"sleep", Deed::Sleep},     {"rest", Deed::Sleep},   {"herd", Deed::Recruit},
    {"recruit", Deed::Recruit}, {"join", Deed::Recruit}, {"baby", Deed::Breed},
    {"babies", Deed::Breed},    {"breed", Deed::Breed},  {"calf", Deed::Breed},
    {"bite", Deed::Fight},      {"beat", Deed::Fight},   {"kill", Deed::Fight},
    {"drive", Deed::Fight},     {"fight", Deed::Fight},  {"defeat", Deed::Fight},
    {"hunt", Deed::Fight},      {"chase", Deed::Fight},  {"scare", Deed::Fight},
    {"eat", Deed::Eat},         {"push", Deed::Knock},   {"tip", Deed::Knock},
    {"drink", Deed::Eat},       {"swallow", Deed::Eat},  {"take", Deed::Take},
    {"collect", Deed::Take},    {"pick", Deed::Take},    {"gather", Deed::Take},
    {"grab", Deed::Take},       {"fetch", Deed::Take},   {"knock", Deed::Knock},
    {"break", Deed::Knock},     {"smash", Deed::Knock},  {"crack", Deed::Knock},
    {"ram", Deed::Knock},       {"give", Deed::Give},    {"bring", Deed::Give},
    {"deliver", Deed::Give},    {"talk", Deed::Talk},    {"tell", Deed::Talk},
    {"listen", Deed::Talk},     {"ask", Deed::Talk},     {"speak", Deed::Talk},
    {"meet", Deed::Talk},       {"greet", Deed::Talk},   {"visit", Deed::Talk},
    {"swim", Deed::Go},         {"go", Deed::Go},        {"reach", Deed::Go},
    {"race", Deed::Go},         {"return", Deed::Go},    {"head", Deed::Go},
    {"follow", Deed::Go},       {"find", Deed::Go},      {"search", Deed::Go},
    {"explore", Deed::Go},      {"dive", Deed::Go},      {"enter", Deed::Go},
    {"breathe", Deed::Go},      {"surface", Deed::Go},   {"rise", Deed::Go},
};

// A thing known again at the next look (an object's slot and generation: a new object in an old
// one's place is another thing).
uint64_t IdOf(const SeenThing& t) {
    const engine::ObjectId id = t.object.id();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// Units within which the whale is at a thing to knock it, and how far the thing must move off in
// a moment to count as knocked.
constexpr float kKnockReach = 9.0f;
constexpr float kKnockedMove = 1.5f;
// The whale's mouth: how far ahead of its middle its reach is centred, and the reach to a
// creature's middle.
constexpr float kMouthAhead = 2.5f;
constexpr float kBiteReach = 4.8f;
constexpr float kBigBiteDistance = 9.0f;
// The whale's cruising speed (units/s); a creature fleeing faster beyond this distance is let go
// until it calms down.
constexpr float kOutswumDistance = 10.0f;
// A creature whose distance grows faster than this (units/s) while it swims faster than an idle
// one is fleeing; how long at most the whale waits for it to calm down.
constexpr float kFleeingOpening = 1.5f;
constexpr float kCalmSpeed = 4.5f;
constexpr float kCalmWait = 8.0f;
// Game seconds after a new line before the arrow tells anything about its zone.
constexpr float kArrowSettles = 1.5f;
// Units beyond the zone's seen reach within which a creature is still gone after.
constexpr float kZoneMargin = 12.0f;
// Game seconds the whale swims on along the arrow's heading once the zone is entered.
constexpr float kInwardSeconds = 2.0f;

}  // namespace

Reading ReadMissionLine(const std::string& line, const std::vector<std::string>& known_names) {
    Reading r;
    const std::vector<std::string> words = Words(line);
    const std::vector<bool> possessive = Possessives(line);
    for (const std::string& w : words) {
        for (const Verb& v : kVerbs) {
            if (w == v.word) {
                r.deed = v.deed;
                break;
            }
        }
        if (r.deed != Deed::None)
            break;
    }
    // The whole name scores its length twice; its last word alone ("the storm crate" for a
    // "Breakable Crate") the length of that word.
    size_t best = 0;
    for (const std::string& name : known_names) {
        const std::vector<std::string> nw = Words(name);
        if (nw.empty() || nw.size() > words.size())
            continue;
        for (size_t i = 0; i + nw.size() <= words.size(); ++i) {
            // The owner in "Nettie's net" is not what the line is about.
            if (possessive[i + nw.size() - 1])
                continue;
            bool all = true;
            for (size_t k = 0; k < nw.size() && all; ++k)
                all = WordMatches(words[i + k], nw[k]);
            if (all && 2 * name.size() > best) {
                best = 2 * name.size();
                r.target = name;
            }
        }
        if (nw.size() > 1 && nw.back().size() >= 3) {
            for (size_t i = 0; i < words.size(); ++i) {
                if (!possessive[i] && WordMatches(words[i], nw.back()) && nw.back().size() > best) {
                    best = nw.back().size();
                    r.target = name;
                }
            }
        }
    }
    return r;
}

void Pilot::WatchKnocks(const Sight& s) {
    const bool progressed = s.progress != last_progress_;
    last_progress_ = s.progress;
    const SeenThing* nearest = nullptr;
    for (const SeenThing& t : s.things) {
        if (t.kind != ThingKind::Knockable || t.distance > kKnockReach)
            continue;
        if (nearest == nullptr)
            nearest = &t;
        const uint64_t id = IdOf(t);
        auto it = knock_watch_.find(id);
        if (it == knock_watch_.end()) {
            knock_watch_[id] = {t.position, game_time_};
        } else if (engine::Vector3::Distance(t.position, it->second.position) > kKnockedMove) {
            knocked_.insert(id);
        } else if (game_time_ - it->second.at > 1.0f) {
            it->second = {t.position, game_time_};
        }
    }
    if (progressed && nearest != nullptr)
        knocked_.insert(IdOf(*nearest));
}

void Pilot::Remember(const Sight& s) {
    for (const SeenThing& t : s.things) {
        if (t.kind == ThingKind::Knockable && knocked_.count(IdOf(t)) != 0)
            continue;
        Memory& m = memory_[{t.name, t.kind}];
        m.name = t.name;
        m.kind = t.kind;
        m.position = t.position;
        m.gone = false;
    }
}

float Pilot::Steer(const Sight& s, Hands& hands, engine::Vector3 point, bool surface, float speed) {
    const engine::Vector3 d = point - s.position;
    const float h = std::sqrt(d.x * d.x + d.z * d.z);
    const float want = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    const float err = h < 0.5f ? 0.0f : WrapDegrees(want - s.yaw);
    const float a = std::abs(err);
    float x = 0.0f;
    if (a > 2.0f)
        x = (err > 0 ? 1.0f : -1.0f) * (0.5f + 0.5f * std::min(1.0f, a / 30.0f));
    float y = a < 45.0f ? 1.0f : (a < 90.0f ? 0.5f : 0.0f);
    // Close by, turn on the spot first: swimming while turning circles round the point.
    if (h < 12.0f && a > 50.0f)
        y = 0.0f;
    if (h < 4.0f)
        y = std::min(y, 0.5f);
    if (h < 1.0f)
        y = 0.0f;
    hands.Stick(x, y * speed);
    if (surface || drinking_) {
        hands.Slider(1.0f);
    } else {
        const float target_y = std::min(point.y, s.surface);
        const float dy = target_y - s.position.y;
        hands.Slider(std::abs(dy) < 0.3f ? 0.0f : std::clamp(dy / 4.0f, -1.0f, 1.0f));
    }
    return h;
}

void Pilot::SteerAway(const Sight& s, Hands& hands, engine::Vector3 from) {
    const engine::Vector3 away = s.position + (s.position - from) * 4.0f;
    Steer(s, hands, {away.x, s.position.y, away.z}, false);
}

bool Pilot::GivenUp(const SeenThing& t) const {
    auto it = given_up_.find(t.object.get());
    return it != given_up_.end() && game_time_ < it->second;
}

void Pilot::Pursue(const SeenThing& t) {
    const engine::GameObject* go = t.object.get();
    if (go != pursued_) {
        pursued_ = go;
        pursued_since_ = game_time_;
    } else if (game_time_ - pursued_since_ > kPursuitPatience) {
        given_up_[go] = game_time_ + kGiveUpFor;
        pursued_ = nullptr;
    }
}

const SeenThing* Pilot::Nearest(const Sight& s, ThingKind kind, bool skip_hurting) const {
    for (const SeenThing& t : s.things) {
        if (t.kind == kind && !(skip_hurting && t.hurts) && !GivenUp(t) &&
            !(kind == ThingKind::Knockable && knocked_.count(IdOf(t)) != 0))
            return &t;
    }
    return nullptr;
}

bool Pilot::Inedible(const std::string& name) const {
    auto it = inedible_until_.find(name);
    return it != inedible_until_.end() && game_time_ < it->second;
}

const SeenThing* Pilot::NearestEdible(const Sight& s, ThingKind kind) const {
    for (const SeenThing& t : s.things) {
        if (t.kind == kind && !t.hurts && !GivenUp(t) && !Inedible(t.name))
            return &t;
    }
    return nullptr;
}

const SeenThing* Pilot::NearestNamed(const Sight& s, const std::string& name, Deed deed) const {
    for (const SeenThing& t : s.things) {
        if (t.name == name && Fits(deed, t.kind) && !GivenUp(t) &&
            !(t.kind == ThingKind::Knockable && knocked_.count(IdOf(t)) != 0))
            return &t;
    }
    return nullptr;
}

void Pilot::Approach(const Sight& s, Hands& hands, const SeenThing& thing, bool button_up,
                     float game_time, float speed) {
    Pursue(thing);
    if (game_time < retreat_until_) {
        SteerAway(s, hands, retreat_from_);
        doing_ += " (backing off to come again)";
        return;
    }
    const bool close = thing.distance < 5.0f;
    if (close && !button_up) {
        if (close_since_ < 0)
            close_since_ = game_time;
        if (game_time - close_since_ > 1.5f) {
            retreat_until_ = game_time + 2.5f;
            retreat_from_ = thing.position;
            close_since_ = -1.0f;
            // Food or a pickup whose button never comes up at it: that kind is left alone for a
            // while.
            if ((thing.kind == ThingKind::Food || thing.kind == ThingKind::Corpse ||
                 thing.kind == ThingKind::Item) &&
                ++eat_failures_[thing.name] >= kEatFailures) {
                inedible_until_[thing.name] = game_time + kInedibleFor;
                eat_failures_[thing.name] = 0;
            }
        }
    } else {
        close_since_ = -1.0f;
    }
    Steer(s, hands, thing.position, false, close ? 0.4f * speed : speed);
}

bool Pilot::InBiteReach(const Sight& s, const SeenThing& t) {
    const float yaw = s.yaw * engine::Mathf::Deg2Rad;
    const engine::Vector3 mouth =
        s.position + engine::Vector3(std::sin(yaw), 0.0f, std::cos(yaw)) * kMouthAhead;
    return engine::Vector3::Distance(mouth, t.position) < kBiteReach;
}

void Pilot::WatchMotion(const Sight& s) {
    for (const SeenThing& t : s.things) {
        if (t.kind != ThingKind::Creature)
            continue;
        Motion& m = motion_[IdOf(t)];
        if (m.at <= 0.0f) {
            m = {t.position, game_time_, 0.0f, t.distance, 0.0f};
        } else if (game_time_ - m.at >= 0.5f) {
            const float dt = game_time_ - m.at;
            m.speed = engine::Vector3::Distance(t.position, m.position) / dt;
            m.opening = (t.distance - m.distance) / dt;
            m.position = t.position;
            m.distance = t.distance;
            m.at = game_time_;
        }
    }
    // Forgets what has not been seen for a while.
    for (auto it = motion_.begin(); it != motion_.end();) {
        if (game_time_ - it->second.at > 30.0f)
            it = motion_.erase(it);
        else
            ++it;
    }
}

const Pilot::Motion* Pilot::MotionOf(const SeenThing& t) const {
    auto it = motion_.find(IdOf(t));
    return it != motion_.end() ? &it->second : nullptr;
}

void Pilot::Fight(const Sight& s, Hands& hands, const SeenThing& t, float real_time) {
    const engine::Vector3 d = t.position - s.position;
    // Fleeing and getting away: left to calm down (it does once the whale is far enough), then
    // come at again while it idles.
    const Motion* m = MotionOf(t);
    const bool fleeing = m != nullptr && m->opening > kFleeingOpening && m->speed > kCalmSpeed;
    if (fleeing && t.distance > kOutswumDistance && !s.dash_ready) {
        calm_until_[IdOf(t)] = game_time_ + kCalmWait;
    }
    auto calm = calm_until_.find(IdOf(t));
    if (calm != calm_until_.end() && game_time_ < calm->second) {
        if (m != nullptr && m->speed < kCalmSpeed && t.distance > kOutswumDistance) {
            calm_until_.erase(calm);  // it idles again
        } else {
            hands.Stick(0, 0);
            hands.Slider(0);
            calming_ = true;
            return;
        }
    }
    calming_ = false;
    const float ahead = WrapDegrees(std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg - s.yaw);
    // Right at it: slow, so the mouth stays on it; else after it at full speed.
    Steer(s, hands, t.position, false, t.distance < 3.5f ? 0.4f : 1.0f);
    // In front of the mouth; a big one is bitten from further off (its body keeps the whale's
    // away from its middle).
    if (InBiteReach(s, t) || (t.distance < kBigBiteDistance && std::abs(ahead) < 75.0f)) {
        PressIf(s.bite_ready, kBite, hands, real_time);
    } else if (t.distance > 6.0f && t.distance < 18.0f && std::abs(ahead) < 20.0f &&
               s.energy > 0.3f) {
        // Catches up with one that flees.
        PressIf(s.dash_ready, kDash, hands, real_time);
    }
}

bool Pilot::Unstick(const Sight& s, Hands& hands, float game_time) {
    if (game_time < unstick_until_) {
        hands.Stick(1.0f, 1.0f);
        hands.Slider(1.0f);
        doing_ = "swimming clear of rock";
        return true;
    }
    if (engine::Vector3::Distance(s.position, last_place_) > 1.0f) {
        last_place_ = s.position;
        last_place_at_ = game_time;
        return false;
    }
    return false;
}

bool Pilot::PressIf(bool shown, const char* path, Hands& hands, float real_time) {
    if (!shown || real_time - last_tap_ < kButtonTapGap)
        return false;
    if (hands.Tap(path)) {
        last_tap_ = real_time;
        return true;
    }
    return false;
}

bool Pilot::HandleWindows(const Sight& s, Hands& hands, float real_time) {
    const char* tap = nullptr;
    std::string ad_close;
    if (s.final_message) {
        doing_ = "reading the final message";
        hands.Release();
        return true;
    }
    if (s.ad && !s.ad_countdown.empty() && s.ad_countdown != kRewardEarned) {
        // A video for a reward: watched to its end.
        doing_ = "watching a video for its reward";
        hands.Stick(0, 0);
        hands.Slider(0);
        return true;
    }
    if (s.ad) {
        ad_close = AdCloseControl();
        doing_ = "closing an ad";
    } else if (s.lose_screen) {
        tap = resurrect_taps_ < 3 ? kResurrect : kRestart;
        doing_ = "dead: resurrecting";
    } else if (s.level_up) {
        tap = kLevelUpOk;
        doing_ = "closing the level-up panel";
    } else if (s.dialog) {
        tap = kNext;
        doing_ = "reading a dialog";
    } else if (s.choice) {
        tap = kOk;
        doing_ = "accepting an offer";
    } else if (s.tutorial) {
        doing_ = "reading the tutorial";
    } else if (s.menu && !shopping_) {
        tap = kMenuClose;
        doing_ = "closing the main menu";
    } else if (real_time - still_since_ > kFrozenSeconds) {
        // Everything stands still and nothing on the screen says why.
        tap = kAvatar;
        still_since_ = real_time;
        doing_ = "the sea stands still: opening the main menu to close it again";
    } else {
        resurrect_taps_ = 0;
        return false;
    }
    hands.Stick(0, 0);
    hands.Slider(0);
    if (real_time - last_tap_ < kWindowTapGap)
        return true;
    bool tapped = false;
    if (!ad_close.empty()) {
        tapped = hands.Tap(ad_close);
    } else if (tap != nullptr) {
        tapped = hands.Tap(tap);
        if (tapped && tap == kResurrect)
            ++resurrect_taps_;
    } else {
        // A tutorial step that lifts a control above its overlay waits for a tap on that control;
        // the others for a tap anywhere.
        std::string lifted;
        if (engine::GameObject* tour = engine::Scene::Get().FindByName("Tutorial", false)) {
            for (engine::Transform* child : tour->transform()->children()) {
                engine::GameObject* go = child->gameObject();
                if (go->activeInHierarchy() && go->name != "Clicker" && go->name != "SkipButton" &&
                    go->GetComponent("Button") != nullptr) {
                    lifted = go->path();
                    break;
                }
            }
        }
        tapped = lifted.empty() ? hands.TapScreen() : hands.Tap(lifted);
    }
    if (tapped)
        last_tap_ = real_time;
    return true;
}

bool Pilot::Shop(const Sight& s, Hands& hands, float game_time, float real_time) {
    if (shopping_) {
        hands.Stick(0, 0);
        hands.Slider(0);
        doing_ = "buying upgrades";
        if (real_time - last_tap_ < kWindowTapGap)
            return true;
        std::string tap;
        if (s.shop) {
            // The cheapest the gold pays for, health counted at half its price (it wins fights).
            int pick = -1;
            float best = 0.0f;
            for (int i = 0; i < 4; ++i) {
                if (!s.buyable[i] || s.price[i] <= 0 || s.price[i] > s.gold - kGoldKept)
                    continue;
                const float weighed = static_cast<float>(s.price[i]) * (i == 0 ? 0.5f : 1.0f);
                if (pick < 0 || weighed < best) {
                    pick = i;
                    best = weighed;
                }
            }
            if (pick >= 0 && shop_buys_ < kMostBuys) {
                tap = std::string("Items/Shop/") + kShopRows[pick] + "/Buy";
                ++shop_buys_;
            } else {
                tap = s.menu ? kMenuClose : kShopClose;
                shopping_ = false;
            }
        } else if (s.menu) {
            tap = kUpgradesTab;
        } else if (game_time - shop_since_ > kShopPatience) {
            shopping_ = false;  // the shop did not open
            return false;
        } else {
            return true;
        }
        if (hands.Tap(tap))
            last_tap_ = real_time;
        return true;
    }
    // Now and then, when nothing is after the whale: to the shop with the gold gathered, by the
    // HUD's shop button or, when that is not up, the main menu's upgrades tab.
    if (game_time - last_shop_ < kShopEvery || game_time - hurt_at_ < 5.0f ||
        real_time - last_tap_ < kWindowTapGap)
        return false;
    if (hands.Tap(s.shop_button ? kShopButton : kAvatar)) {
        last_tap_ = real_time;
        last_shop_ = game_time;
        shop_since_ = game_time;
        shop_buys_ = 0;
        shopping_ = true;
        doing_ = "opening the shop";
        hands.Stick(0, 0);
        hands.Slider(0);
        return true;
    }
    return false;
}

bool Pilot::Survive(const Sight& s, Hands& hands, float game_time, float real_time) {
    if (s.health < last_health_ - 0.001f)
        hurt_at_ = game_time;
    last_health_ = s.health;

    if (s.water < 0.3f)
        drinking_ = true;
    else if (s.water > 0.97f)
        drinking_ = false;
    if (s.hunger < 0.4f)
        feeding_ = true;
    else if (s.hunger > 0.85f)
        feeding_ = false;
    if (s.energy < 0.1f)
        resting_ = true;
    else if (s.energy > 0.8f)
        resting_ = false;

    // Bitten: bite back what is close.
    const SeenThing* creature = Nearest(s, ThingKind::Creature, false);
    const bool under_attack =
        game_time - hurt_at_ < 3.0f && creature != nullptr && creature->distance < 12.0f;
    // Badly bitten: off and up, for a while (dying costs a fifth of everything and the mission
    // starts over), until nothing is close any more.
    // One that outswims the whale is fought to the end instead: fleeing it only takes bites.
    const Motion* attacker = under_attack ? MotionOf(*creature) : nullptr;
    const bool outswims = attacker != nullptr && attacker->speed > kOutswimsWhale;
    // One losing the fight (its bar shorter than the whale's) is finished off first.
    const bool winning = under_attack && creature->bar < s.health - 0.05f;
    if (under_attack &&
        ((s.health < kFleeHealth && !outswims && !winning) || s.health < kLastFleeHealth)) {
        flee_until_ = game_time + kFleeSeconds;
        flee_from_ = creature->position;
    }
    if (game_time < flee_until_) {
        if (creature != nullptr && creature->distance < 25.0f)
            flee_from_ = creature->position;
        else if (creature == nullptr || creature->distance > 40.0f)
            flee_until_ = std::min(flee_until_, game_time + 1.0f);
        doing_ = "fleeing" + (creature != nullptr ? " " + creature->name : std::string());
        const engine::Vector3 away = s.position + (s.position - flee_from_).normalized() * 30.0f;
        Steer(s, hands, {away.x, s.surface, away.z}, false);
        PressIf(s.dash_ready && s.energy > 0.15f, kDash, hands, real_time);
        return true;
    }
    if (under_attack) {
        doing_ = "fighting back " + creature->name;
        Fight(s, hands, *creature, real_time);
        return true;
    }
    // Hurt from afar (fireballs): away from whatever is in view, and down; unless the shooter is
    // what the mission wants fought (the wizards on their shore), while health lasts.
    const bool mission_foe =
        creature != nullptr && creature->name == fight_target_ && s.health > kFleeHealth;
    if (game_time - hurt_at_ < 3.0f && !under_attack && creature != nullptr &&
        creature->distance < 60.0f && !mission_foe) {
        doing_ = "under fire: getting away from " + creature->name;
        const engine::Vector3 away = s.position + (s.position - creature->position) * 4.0f;
        Steer(s, hands, {away.x, s.surface - 10.0f, away.z}, false);
        return true;
    }
    // Badly hurt: a bed in view gives everything back.
    if (s.health < 0.45f && !drinking_) {
        if (const SeenThing* bed = Nearest(s, ThingKind::Bed)) {
            doing_ = "hurt: going to sleep at " + bed->name;
            if (!PressIf(s.sleep, kSleep, hands, real_time))
                Approach(s, hands, *bed, s.sleep, game_time);
            return true;
        }
        // Else the nearest bed remembered, when nothing is close.
        const Memory* best = nullptr;
        for (const auto& [key, m] : memory_) {
            if (m.kind == ThingKind::Bed &&
                (best == nullptr || engine::Vector3::Distance(m.position, s.position) <
                                        engine::Vector3::Distance(best->position, s.position)))
                best = &m;
        }
        if (best != nullptr && (creature == nullptr || creature->distance > 20.0f) &&
            engine::Vector3::Distance(best->position, s.position) < kBedTrip) {
            doing_ = "hurt: swimming to sleep at " + best->name;
            Steer(s, hands, best->position, false);
            return true;
        }
        feeding_ = true;
    }
    // Food in reach while peckish.
    if (s.eat && (feeding_ || s.hunger < 0.8f || s.water < 0.8f || s.health < 0.6f) &&
        PressIf(true, kEat, hands, real_time)) {
        doing_ = "eating";
        return true;
    }
    if (resting_) {
        doing_ = "resting";
        hands.Stick(0, 0);
        hands.Slider(drinking_ ? 1.0f : 0.0f);
        return true;
    }
    if (feeding_) {
        const SeenThing* food = NearestEdible(s, ThingKind::Food);
        const SeenThing* corpse = NearestEdible(s, ThingKind::Corpse);
        if (corpse != nullptr && (food == nullptr || corpse->distance < food->distance))
            food = corpse;
        if (food != nullptr) {
            doing_ = "hungry: swimming to " + food->name;
            Approach(s, hands, *food, s.eat, game_time);
            return true;
        }
        if (creature != nullptr && creature->distance < 40.0f && s.health > kFightHealth) {
            doing_ = "hungry: hunting " + creature->name;
            Fight(s, hands, *creature, real_time);
            return true;
        }
        // Nothing in view: remembered food.
        for (const auto& [key, m] : memory_) {
            if (m.kind == ThingKind::Food && !m.gone && !Inedible(m.name) &&
                engine::Vector3::Distance(m.position, s.position) > 6.0f) {
                doing_ = "hungry: swimming back to " + m.name;
                Steer(s, hands, m.position, false);
                return true;
            }
        }
    }
    if (drinking_ && s.mission.empty()) {
        doing_ = "breathing at the surface";
        hands.Stick(0, 0);
        hands.Slider(1.0f);
        return true;
    }
    return false;
}

void Pilot::TrackZone(const Sight& s) {
    if (s.mission != zone_line_) {
        zone_line_ = s.mission;
        zone_known_ = false;
        arrow_seen_ = false;
        ray_xx_ = ray_xz_ = ray_zz_ = ray_bx_ = ray_bz_ = ray_y_ = 0;
        rays_ = 0;
        line_began_at_ = s.position;
        line_began_time_ = game_time_;
        was_arrow_ = false;
    }
    // The arrow of the step before may show for a moment after the line changes.
    if (game_time_ - line_began_time_ < kArrowSettles)
        return;
    if (s.arrow) {
        arrow_seen_ = true;
        last_arrow_dir_ = {s.arrow_direction.x, 0.0f, s.arrow_direction.z};
        was_arrow_ = true;
        // Near the zone the arrow points at its middle: one line a few units apart.
        if (!s.arrow_far && engine::Vector3::Distance(s.position, last_ray_at_) > 3.0f) {
            last_ray_at_ = s.position;
            const engine::Vector3 d = s.arrow_direction;
            const double h = std::sqrt(d.x * d.x + d.z * d.z);
            if (h > 0.05) {
                const double dx = d.x / h, dz = d.z / h;
                const double px = s.arrow_position.x, pz = s.arrow_position.z;
                // (I - d d^T) summed, and the same times p.
                const double axx = 1 - dx * dx, axz = -dx * dz, azz = 1 - dz * dz;
                ray_xx_ += axx;
                ray_xz_ += axz;
                ray_zz_ += azz;
                ray_bx_ += axx * px + axz * pz;
                ray_bz_ += axz * px + azz * pz;
                ray_y_ += s.position.y;
                ++rays_;
            }
        }
    } else {
        if (arrow_seen_ && !zone_known_) {
            zone_known_ = true;
            zone_point_ = s.position;
            const float n = last_arrow_dir_.magnitude();
            entry_dir_ = n > 0.05f ? last_arrow_dir_ / n : engine::Vector3{};
        }
        if (was_arrow_)
            inward_until_ = game_time_ + kInwardSeconds;
        was_arrow_ = false;
    }
}

bool Pilot::ZoneCentre(engine::Vector3& centre, float& radius) const {
    if (!zone_known_)
        return false;
    // Without crossing lines: some way in along the arrow's last heading at the way in.
    centre = zone_point_ + entry_dir_ * kZoneReach;
    radius = kZoneReach;
    const double det = ray_xx_ * ray_zz_ - ray_xz_ * ray_xz_;
    // Lines from one direction only cross nowhere in particular.
    if (rays_ >= 3 && det > 0.02 * rays_ * rays_) {
        const engine::Vector3 c{static_cast<float>((ray_zz_ * ray_bx_ - ray_xz_ * ray_bz_) / det),
                                zone_point_.y,
                                static_cast<float>((ray_xx_ * ray_bz_ - ray_xz_ * ray_bx_) / det)};
        const float r = engine::Vector3::Distance({c.x, 0, c.z}, {zone_point_.x, 0, zone_point_.z});
        if (r < 200.0f) {
            centre = c;
            radius = std::max(r, 5.0f);
        }
    }
    return true;
}

engine::Vector3 Pilot::ExploreCentre() const {
    engine::Vector3 c;
    float r = 0;
    if (ZoneCentre(c, r))
        return c;
    return line_began_at_;
}

void Pilot::Explore(const Sight& s, Hands& hands) {
    // Rings round the zone's middle (inside it when its reach is known), else round where the
    // line began, widening.
    engine::Vector3 c;
    float reach = 0.0f;
    const bool zone = ZoneCentre(c, reach);
    if (!zone)
        c = line_began_at_;
    if (waypoints_.empty() || engine::Vector3::Distance(c, explore_centre_) > 10.0f ||
        std::abs(reach - explore_radius_) > 5.0f) {
        waypoints_.clear();
        next_waypoint_ = 0;
        explore_centre_ = c;
        explore_radius_ = reach;
        std::vector<float> rings;
        if (zone && reach > kZoneReach) {
            for (float f : {0.3f, 0.6f, 0.85f})
                rings.push_back(f * reach);
        } else if (zone) {
            // Its reach unknown: rings out from the way in (the arrow brings the whale back).
            rings = {20.0f, 45.0f, 80.0f, 120.0f};
        } else {
            rings = {25.0f, 50.0f, 90.0f, 140.0f, 200.0f, 270.0f, 340.0f};
        }
        for (float r : rings) {
            for (int k = 0; k < 8; ++k) {
                const float a = static_cast<float>(k) * 45.0f * engine::Mathf::Deg2Rad;
                waypoints_.push_back(
                    {c.x + r * std::sin(a), s.surface - 6.0f, c.z + r * std::cos(a)});
            }
        }
    }
    engine::Vector3 w = waypoints_[next_waypoint_ % waypoints_.size()];
    if (Steer(s, hands, w, false) < 8.0f)
        ++next_waypoint_;
    doing_ = "exploring";
}

bool Pilot::UseButtonFor(const Sight& s, const SeenThing& thing, Deed deed, Hands& hands,
                         float real_time) {
    if (thing.distance > 9.0f)
        return false;
    switch (thing.kind) {
        case ThingKind::Item:
            return PressIf(s.take, kTake, hands, real_time);
        case ThingKind::Character:
            return PressIf(s.give && deed != Deed::Talk, kGive, hands, real_time) ||
                   PressIf(s.talk, kTalk, hands, real_time) ||
                   PressIf(s.give, kGive, hands, real_time);
        case ThingKind::Food:
        case ThingKind::Drink:
        case ThingKind::Corpse:
            return PressIf(s.eat, kEat, hands, real_time);
        case ThingKind::Ally:
            return PressIf(s.ally, kAlly, hands, real_time);
        case ThingKind::Bed:
            return PressIf(s.sleep, kSleep, hands, real_time);
        default:
            return false;
    }
}

bool Pilot::Fits(Deed deed, ThingKind kind) {
    switch (deed) {
        case Deed::Fight:
            return kind == ThingKind::Creature;
        case Deed::Eat:
            // A crate broken open counts as its food eaten.
            return kind == ThingKind::Food || kind == ThingKind::Drink ||
                   kind == ThingKind::Corpse || kind == ThingKind::Creature ||
                   kind == ThingKind::Knockable;
        case Deed::Take:
            return kind == ThingKind::Item || kind == ThingKind::Coin;
        case Deed::Knock:
            return kind == ThingKind::Knockable;
        case Deed::Talk:
        case Deed::Give:
            return kind == ThingKind::Character;
        case Deed::Sleep:
            return kind == ThingKind::Bed;
        case Deed::Recruit:
        case Deed::Breed:
            return kind == ThingKind::Ally;
        default:
            return true;
    }
}

bool Pilot::ButtonUpFor(const Sight& s, ThingKind kind) {
    switch (kind) {
        case ThingKind::Item:
            return s.take;
        case ThingKind::Character:
            return s.talk || s.give;
        case ThingKind::Food:
        case ThingKind::Drink:
        case ThingKind::Corpse:
            return s.eat;
        case ThingKind::Ally:
            return s.ally;
        case ThingKind::Bed:
            return s.sleep;
        default:
            return true;
    }
}

bool Pilot::FollowLine(const Sight& s, Hands& hands, const std::string& line, bool arrow,
                       float game_time, float real_time) {
    // The verb first; then the names of the things it can be done to ("the storm crate" is a
    // crate to break, not the whale called Storm).
    const Deed deed = ReadMissionLine(line, {}).deed;
    std::vector<std::string> names;
    names.reserve(memory_.size());
    for (const auto& [key, m] : memory_) {
        if (Fits(deed, m.kind))
            names.push_back(m.name);
    }
    const Reading r = ReadMissionLine(line, names);
    if (arrow)
        fight_target_ = r.deed == Deed::Fight ? r.target : std::string();

    // The button the line's verb wants, when it is up.
    switch (r.deed) {
        case Deed::Talk:
            if (PressIf(s.talk, kTalk, hands, real_time))
                return true;
            break;
        case Deed::Give:
            if (PressIf(s.give, kGive, hands, real_time) ||
                PressIf(s.talk, kTalk, hands, real_time))
                return true;
            break;
        case Deed::Take:
            if (PressIf(s.take, kTake, hands, real_time))
                return true;
            break;
        case Deed::Eat:
            if (PressIf(s.eat, kEat, hands, real_time))
                return true;
            break;
        case Deed::Sleep:
            if (PressIf(s.sleep, kSleep, hands, real_time))
                return true;
            break;
        case Deed::Recruit:
        case Deed::Breed:
            if (PressIf(s.ally, kAlly, hands, real_time))
                return true;
            break;
        default:
            break;
    }

    // The character a talk is with, in view: swum to straight (a talk counts wherever it is
    // held, and the arrow may lead elsewhere).
    const bool talk_in_view = (r.deed == Deed::Talk || r.deed == Deed::Give) && !r.target.empty() &&
                              NearestNamed(s, r.target, r.deed) != nullptr;
    if (talk_in_view)
        arrow = false;
    if (arrow && !s.arrow && game_time < inward_until_ && last_arrow_dir_.magnitude() > 0.05f) {
        doing_ = "going on into the zone";
        Steer(s, hands, s.position + last_arrow_dir_.normalized() * 25.0f, false);
        return true;
    }
    if (arrow && s.arrow && game_time - line_began_time_ >= kArrowSettles) {
        engine::Vector3 dir = s.arrow_direction;
        if (s.arrow_far)
            dir.y = 0.0f;
        const float n = dir.magnitude();
        if (n > 0.01f) {
            dir = dir / n;
            doing_ = "following the arrow";
            engine::Vector3 ahead = s.position + dir * 25.0f;
            if (s.arrow_far)
                ahead.y = std::max(s.position.y, s.surface - 8.0f);
            Steer(s, hands, ahead, false);
            return true;
        }
    }

    // The thing the line names, seen now; else the nearest of the kind the verb needs.
    const SeenThing* target = r.target.empty() ? nullptr : NearestNamed(s, r.target, r.deed);
    // Inside a zone, a creature inside it rather than one fleeing out of it; one far outside is
    // not gone after at all (a kill there does not count).
    engine::Vector3 zone_centre;
    float zone_reach = 0.0f;
    const bool zone = arrow && ZoneCentre(zone_centre, zone_reach);
    auto outside = [&](const engine::Vector3& p) {
        return zone && engine::Vector3::Distance(p, zone_centre) > zone_reach + kZoneMargin;
    };
    if (zone && target != nullptr && target->kind == ThingKind::Creature &&
        engine::Vector3::Distance(target->position, zone_centre) > zone_reach) {
        const SeenThing* inside = nullptr;
        for (const SeenThing& t : s.things) {
            if (t.name == target->name && t.kind == target->kind && !GivenUp(t) &&
                engine::Vector3::Distance(t.position, zone_centre) <= zone_reach) {
                inside = &t;
                break;
            }
        }
        if (inside != nullptr)
            target = inside;
        else if (outside(target->position))
            target = nullptr;
    }
    ThingKind kind = ThingKind::Character;
    switch (r.deed) {
        case Deed::Fight:
            kind = ThingKind::Creature;
            break;
        case Deed::Eat:
            kind = ThingKind::Food;
            break;
        case Deed::Take:
            kind = ThingKind::Item;
            break;
        case Deed::Knock:
            kind = ThingKind::Knockable;
            break;
        case Deed::Sleep:
            kind = ThingKind::Bed;
            break;
        case Deed::Recruit:
        case Deed::Breed:
            kind = ThingKind::Ally;
            break;
        default:
            break;
    }
    if (target == nullptr && r.target.empty() && r.deed != Deed::Go && r.deed != Deed::None) {
        // Unnamed: the nearest of its kind, but not one whose button never came up at it.
        for (const SeenThing& t : s.things) {
            // A pickup the line does not name is tried only close by: the sea is full of them.
            if (t.kind == kind && !GivenUp(t) && !Inedible(t.name) &&
                !(kind == ThingKind::Knockable && knocked_.count(IdOf(t)) != 0) &&
                !(kind == ThingKind::Item && t.distance > kGuessReach)) {
                target = &t;
                break;
            }
        }
    }
    if (target != nullptr) {
        if (UseButtonFor(s, *target, r.deed, hands, real_time)) {
            // A guess (the line names nothing seen yet) taken: not that kind again for a while.
            if (r.target.empty() && target->kind == ThingKind::Item)
                inedible_until_[target->name] = game_time + kInedibleFor;
            return true;
        }
        if (target->kind == ThingKind::Creature && s.health < kFightHealth &&
            target->distance > 12.0f) {
            // Too hurt to start a fight: food first, else a rest at the surface.
            if (const SeenThing* food = NearestEdible(s, ThingKind::Food)) {
                doing_ = "hurt: eating before the fight at " + food->name;
                Approach(s, hands, *food, s.eat, game_time);
                return true;
            }
        }
        if (target->kind == ThingKind::Creature) {
            // Fought; one to eat is fought until it floats up, then eaten.
            Pursue(*target);
            Fight(s, hands, *target, real_time);
            doing_ = (calming_ ? "letting it calm down: " : "biting ") + target->name;
        } else if (target->kind == ThingKind::Knockable) {
            Steer(s, hands, target->position, false);
            if (target->distance < 10.0f)
                PressIf(s.dash_ready, kDash, hands, real_time);
            doing_ = "knocking " + target->name;
        } else {
            doing_ = "going to " + target->name;
            Approach(s, hands, *target, ButtonUpFor(s, target->kind), game_time);
        }
        return true;
    }
    if (!r.target.empty()) {
        auto it = memory_.begin();
        while (it != memory_.end() &&
               !(it->second.name == r.target && Fits(r.deed, it->second.kind)))
            ++it;
        if (it != memory_.end() && !it->second.gone && !outside(it->second.position)) {
            doing_ = "swimming back to " + r.target;
            if (Steer(s, hands, it->second.position, false) < 5.0f)
                it->second.gone = true;
            return true;
        }
    }
    return false;
}

void Pilot::DoMission(const Sight& s, Hands& hands, float game_time, float real_time) {
    if (has_order_) {
        // Holds there once arrived.
        doing_ = "going where told";
        if (engine::Vector3::Distance(order_, s.position) < 1.5f) {
            hands.Stick(0, 0);
            hands.Slider(0);
        } else {
            Steer(s, hands, order_, false);
        }
        return;
    }
    if (s.mission != last_line_) {
        last_line_ = s.mission;
        next_waypoint_ = 0;
    }
    for (const SeenThing& t : s.things) {
        if (t.kind == ThingKind::Giver && t.distance < kGiverNear) {
            near_giver_ = t.name;
            near_giver_at_ = game_time;
            break;
        }
    }
    // A side quest runs beside the mission: its steps first, for a while.
    if (s.side != side_line_) {
        // A quest begun at a giver and ended: that giver is not swum into again (a quest offered
        // again on the way past is played again: one running keeps the others from beginning).
        if (s.side.empty() && !quest_giver_.empty())
            done_givers_.insert(quest_giver_);
        if (side_line_.empty() && !s.side.empty()) {
            // Offered by the giver swum into, else by the one last seen close (its marker goes
            // out as the quest begins).
            quest_giver_ = last_giver_;
            if (quest_giver_.empty() && game_time - near_giver_at_ < kGiverMemory)
                quest_giver_ = near_giver_;
            last_giver_.clear();
        }
        if (s.side.empty())
            quest_giver_.clear();
        side_line_ = s.side;
        side_since_ = game_time;
        side_began_at_ = s.position;
        side_waypoint_ = 0;
    }
    // Worked on for a while, then left for the mission a while, then taken up again (a side
    // quest left for good would keep every other giver's quest from beginning).
    const bool side_on =
        side_quests_ && !s.side.empty() &&
        std::fmod(game_time - side_since_, kSideStepPatience + kSideStepPause) < kSideStepPatience;
    if (side_on && FollowLine(s, hands, s.side, false, game_time, real_time)) {
        doing_ = "side quest: " + doing_;
        return;
    }
    // A side-quest thing not in view yet (the giver's starfish, a box): looked for round where
    // its line began, for a while.
    if (side_on &&
        std::fmod(game_time - side_since_, kSideStepPatience + kSideStepPause) < kSideSearch) {
        const float r = kSideRings[(side_waypoint_ / 8) % 3];
        const float a = static_cast<float>(side_waypoint_ % 8) * 45.0f * engine::Mathf::Deg2Rad;
        const engine::Vector3 w{side_began_at_.x + r * std::sin(a), s.surface - 8.0f,
                                side_began_at_.z + r * std::cos(a)};
        if (Steer(s, hands, w, false) < 8.0f)
            ++side_waypoint_;
        doing_ = "side quest: looking round";
        return;
    }
    // A giver with its marker up and no side quest running: swim into it.
    if (side_quests_ && s.side.empty()) {
        for (const SeenThing& t : s.things) {
            if (t.kind != ThingKind::Giver)
                continue;
            auto it = givers_.find(t.name);
            if ((it != givers_.end() && game_time - it->second < kGiverRearm) ||
                done_givers_.count(t.name) != 0)
                continue;
            doing_ = "swimming to the quest giver " + t.name;
            if (Steer(s, hands, t.position, false) < 2.0f) {
                givers_[t.name] = game_time;
                last_giver_ = t.name;
            }
            return;
        }
    }
    if (!s.mission.empty() && FollowLine(s, hands, s.mission, true, game_time, real_time))
        return;
    Explore(s, hands);
}

void Pilot::Decide(const Sight& s, Hands& hands, float game_time, float real_time) {
    if (!s.whale) {
        doing_ = "waiting for the sea";
        hands.Release();
        return;
    }
    if (!started_) {
        started_ = true;
        home_ = s.position;
    }
    if (game_time != last_game_time_) {
        last_game_time_ = game_time;
        still_since_ = real_time;
    }
    if (shopping_ && !s.dialog && !s.ad && !s.lose_screen && !s.level_up &&
        Shop(s, hands, game_time, real_time))
        return;
    if (HandleWindows(s, hands, real_time)) {
        last_place_at_ = game_time;
        return;
    }
    game_time_ = game_time;
    Remember(s);
    WatchKnocks(s);
    WatchMotion(s);
    TrackZone(s);
    if (Unstick(s, hands, game_time))
        return;
    if (moving_ && game_time - last_place_at_ > 3.0f) {
        unstick_until_ = game_time + 2.0f;
        last_place_at_ = game_time;
        Unstick(s, hands, game_time);
        return;
    }
    if (!moving_)
        last_place_at_ = game_time;
    if (Shop(s, hands, game_time, real_time))
        return;
    if (!Survive(s, hands, game_time, real_time))
        DoMission(s, hands, game_time, real_time);
    moving_ = hands.pushing();
}

}  // namespace pelagic
