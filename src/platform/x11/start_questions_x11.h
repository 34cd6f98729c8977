// What the program asks the X server before its first step, in one round
// trip: whether XTest and the lock check's extensions (RandR, Xinerama)
// are there, and the atoms that the hidden window's frame and the look at a
// window name. Each would otherwise cost a round trip of its own later; Xlib
// and XCB keep the answers.
#pragma once

#include <X11/Xlib.h>

namespace tunzo {

void AskStartQuestions(Display* display);

}  // namespace tunzo
