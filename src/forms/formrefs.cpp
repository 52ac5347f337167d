#include "forms/formrefs.h"

platform::FormRef<forms::frmmain> frmmain;
