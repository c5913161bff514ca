// Motion substitution by body: a few bodies carry their own versions of some
// common motions. The character model passes every motion id through here,
// with the id at the head of its body record, before it plays it.
#pragma once

#include <stdint.h>

// The motion id to play for `motionId` on body `bodyId`; `motionId` itself
// when the body has no substitute for it.
int RemapMotionForBody(uint16_t bodyId, int motionId);
