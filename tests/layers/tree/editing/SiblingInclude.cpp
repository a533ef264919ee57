// Breaks the layer rule on purpose: a form of the editing folder reaching into a sibling
// feature folder. The build must refuse it (see CMakeLists.txt).
#include "management/PlayerGridSubForm.h"
