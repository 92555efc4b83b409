#include "game/flow/gdpr.h"

#include "engine/core/world.h"
#include "engine/platform/advert.h"

namespace game {

void GDPRS::Start() {
    world().Get<eng::AdvertService>().Initialize();
}

}  // namespace game
