/*
 * Builds the set of handled kinds afresh on each call, so adding or removing a listener shows at
 * the next query. Tap has no list and is never included.
 */
#include "engine/ui/PointerEvents.h"

namespace engine {

PointerKinds PointerEvents::HandledPointerKinds() const {
    PointerKinds k;
    auto add = [&](const Listeners& l, PointerKind kind) {
        if (l.ListenerCount() > 0) k = k | kind;
    };
    add(down_, PointerKind::Down);
    add(up_, PointerKind::Up);
    add(click_, PointerKind::Click);
    add(enter_, PointerKind::Enter);
    add(exit_, PointerKind::Exit);
    add(beginDrag_, PointerKind::BeginDrag);
    add(drag_, PointerKind::Drag);
    add(endDrag_, PointerKind::EndDrag);
    add(scroll_, PointerKind::Scroll);
    return k;
}

}  // namespace engine
