// The layer's wait for the browser's next animation frame, in a loop, with
// nothing else: Asyncify's unwind, its rewind on waking, and the page's
// side of the sleep (dom_library.js), which every frame of a program over
// the layer pays whatever it draws. ./bench.sh web sets its frame's cost
// beside the bare page's.
#include "dom_library.h"

int main()
{
    for (;;)
        win32_dom_wait_for_frame(1);
}
