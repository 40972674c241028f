// The resource ids of the scroll view: the origin marks of panning, drawn into the view (the inverse ones, by
// exclusive-or) or shown over a picture of the page; the cursors are found by name.
#pragma once

#define IDB_TWODPAN 4354
#define IDB_SCROLL 4355
#define IDB_PAN 4356
#define IDB_INV_TWODPAN 4357
#define IDB_INV_SCROLL 4358
#define IDB_INV_PAN 4359
