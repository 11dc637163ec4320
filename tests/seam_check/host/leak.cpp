// A host source that reaches past the seam: the check names lines 4 and 5,
// not the seam header of line 3.
#include "../../../firmware/firmware.h"
#include "../../../firmware/params/params.h"
#include "display/languages.h"
#include <string>
