#include "PrintQueue.h"

#include <QPrinter>

#ifdef SCRIVLET_HAVE_CUPS
#include <cups/cups.h>
#endif

bool PrintQueue::sendsToQueue(const QPrinter& printer)
{
#ifdef SCRIVLET_HAVE_CUPS
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
#else
    Q_UNUSED(printer);
    return false;
#endif
}

QString PrintQueue::refusal()
{
#ifdef SCRIVLET_HAVE_CUPS
    // The client library keeps the status of the last request per thread; submitting the job was Qt's last.
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return {};
    return QString::fromUtf8(cupsLastErrorString());
#else
    return {};
#endif
}
