#pragma once

// Beyond crashes, a fuzz target checks what its reader promises; a broken promise stops the run
// (and fails the corpus replay in the dev build).
inline void require(bool condition) {
    if (!condition) __builtin_trap();
}
