// A module of string resources only; see german.rc.
