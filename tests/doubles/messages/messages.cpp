// A module of string resources only; see messages.rc.
