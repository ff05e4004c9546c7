// The game library needs one source of its own before any game folder adds theirs.
