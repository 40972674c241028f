// The ids of the test language DLLs' texts.
#pragma once

#define IDS_LANGUAGE_SHORT 100
#define IDS_LANGUAGE_LONG 101
/// The length of the long text, whose units run "000-004-008-..." so that each group of four names its own offset.
#define LANGUAGE_LONG_LENGTH 300
