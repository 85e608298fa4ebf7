#pragma once
// A key held into a window from another presses nothing there. The X server
// repeats a held key as a release and a press at one and the same time; Qt
// calls the pair a repeat only where the press has already been read when it
// takes the release. On a busy machine it may not have been, and the pair
// comes as a key let go and pressed anew: a key held on the main window while
// a progress window comes up then sets its Abort button down, and the
// transfer is aborted when the key is at last let go. A press at the very time
// of the same key's release, in another window than the one the key was
// pressed in, is handed on as the repeat it is. In the window the key was
// pressed in, the pair acts as before: a button held down there by the key
// (the simulator's) stays down.

namespace vexa {

// Once for the application; later calls change nothing. Needs a QApplication.
void RecogniseKeyRepeats();

} // namespace vexa
