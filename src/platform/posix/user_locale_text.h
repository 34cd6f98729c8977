// File-name text read as the user's locale says (LC_ALL, LC_CTYPE, LANG):
// UTF-8 sequences kept whole, letters lowered by the locale's own table.
#pragma once

#include "core/reports.h"

namespace tunzo {

TextRules UserLocaleTextRules();

}  // namespace tunzo
