// Names of the element kinds.
#include "renderelement.h"

// Translates a kind to its name by table position, so names must keep the enumerators' order;
// values out of range give null.
const char* renderKindName(RenderKind kind)
{
    static const char* const names[RENDER_KIND_COUNT] = { "lifeline-head", "lifeline", "activation-bar",
        "message", "return", "self-call", "creation", "deletion", "loop-frame", "synchronisation", "action",
        "note", "glyph", "thread-band", "trigger", "time" };
    const int index = int(kind);
    return index >= 0 && index < RENDER_KIND_COUNT ? names[index] : nullptr;
}
