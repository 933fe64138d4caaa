#include "guidance/CheckTriggers.h"

#include "audio/SoundsManager.h"
#include "guidance/CheckPoints.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

void CheckTriggers::onTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().compareTag("Finish") || !gameObject().compareTag("CP")) return;
  // OnGetCP may deactivate this very checkpoint; the component stays valid meanwhile.
  if (CheckPoints* chain = CheckPoints::instance.get()) chain->OnGetCP();
  if (SoundsManager* sounds = SoundsManager::instance.get())
    if (platform::AudioSource* pickup = sounds->PickupSound.get()) pickup->play();
}

}  // namespace game
