// A folder that is in no layer: the check must refuse it.
#pragma once
