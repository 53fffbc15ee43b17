/*
 * Switches the icon's look by setting both overlay nodes on each call, so the order of calls does
 * not matter and no earlier overlay stays on; an unset reference is skipped.
 */
#include "ui/UiCheckPoint.h"

#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

void UiCheckPoint::Look(bool inProgress, bool complete) {
    if (Node* n = imgInProgress.Get()) n->SetActive(inProgress);
    if (Node* n = imgComlete.Get()) n->SetActive(complete);
}

void UiCheckPoint::SetCompete() { Look(false, true); }
void UiCheckPoint::SetInProgress() { Look(true, false); }
void UiCheckPoint::SetEmpty() { Look(false, false); }

void UiCheckPoint::RegisterType() {
    TypeRegistry::Instance()
        .Register<UiCheckPoint>("UiCheckPoint")
        .Field("imgEmpty", &UiCheckPoint::imgEmpty)
        .Field("imgInProgress", &UiCheckPoint::imgInProgress)
        .Field("imgComlete", &UiCheckPoint::imgComlete);
}
