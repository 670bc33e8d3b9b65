#pragma once

#include <QString>

class QPrinter;

// The print system's answer to the job a printer just sent. Qt hands a finished job to CUPS and drops the
// answer, so a queue that refuses it (stopped accepting jobs, unknown, unreachable) would go unnoticed.
class PrintQueue
{
public:
    // Whether the printer's jobs go to a print queue (not to a file), so that refusal() means something.
    static bool sendsToQueue(const QPrinter& printer);
    // Empty when the last job sent from this thread was accepted, else the queue's reason.
    static QString refusal();
};
