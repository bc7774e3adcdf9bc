#pragma once

#include "data/errors.h"

namespace expense {

// An expense report whose rows cannot be read says so in one sentence and keeps what it shows.
void ShowReportFailure(const data::Error &e);

} // namespace expense
