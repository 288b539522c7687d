/*
 * Looks a sample type's index up in the built-in table.
 */
#include "library/Sample.h"

int SampleTypeIndex(const std::string& typeName) { return static_cast<int>(content::SampleTypeRow(typeName)); }
