/*
 * Reports an expense report read failure through the shared failure dialog with one sentence.
 */
#include "expense_reports/report_failure.h"

#include "ui_common/failure.h"

namespace expense {

void ShowReportFailure(const data::Error &e)
{
    ui::ShowFailure(e, QStringLiteral("The Expenses For This Report Could Not Be Read..."));
}

} // namespace expense
