// What the whale's three parts (motion, survival, reach) see of the game: the types their
// declarations name. Each part holds a reference to the component and reaches its fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/IInterractable.h"
#include "core/StatType.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"
#include "quests/Dialog.h"

namespace engine {
struct Collision;
class Image;
}  // namespace engine

namespace pelagic {

class CD_Button;
class IEnemy;
class NPC;
class NPCBehaviour;
class PlayerController;
struct ResourceItem;

}  // namespace pelagic
