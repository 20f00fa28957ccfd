#pragma once

// Two defaults that make a frame cheap under the software renderer most
// machines without a graphics card use; each only where the player has not
// chosen otherwise. Call before the toolkit starts.
void keepFramesCheap();
