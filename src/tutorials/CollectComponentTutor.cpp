/*
 * Starts the slow-motion tutorial with its marker on a target, and lets other code aim the marker
 * separately.
 */
#include "tutorials/CollectComponentTutor.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/UiSpaceFollower.h"
#include "ui/Popup.h"

namespace gf {

void CollectComponentTutor::StartTutor(platform::GameObject* target) {
    // A start still waiting for its run aims the marker too.
    if (BeginTutor() || IsWaitingForRun())
        SetArrowTarget(target);
}

void CollectComponentTutor::SetArrowTarget(platform::GameObject* target) {
    _arrow->SetTarget(target);
}

GF_REGISTER_COMPONENT(CollectComponentTutor);

}  // namespace gf
