#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>

// Limits and a stop for one transformation: a time limit, a bound on the size of the
// output and a Cancel that another thread may call while it runs.
class TXmlRunControl {
public:
    enum class TStop { None, Cancelled, TimeLimit, OutputLimit };

    // Zero means no limit.
    explicit TXmlRunControl(qint64 timeLimitMs = 0, qint64 outputLimit = 0)
        : m_timeLimitMs(timeLimitMs), m_outputLimit(outputLimit) {}

    qint64 TimeLimitMs() const { return m_timeLimitMs; }
    qint64 OutputLimit() const { return m_outputLimit; }

    // Safe from any thread; the transformation stops at its next instruction.
    void Cancel() { m_cancelled.store(true); }
    bool IsCancelled() const { return m_cancelled.load(); }

    // Why the last run stopped early, set by the transformation.
    TStop Stopped() const { return m_stopped.load(); }
    void SetStopped(TStop reason) { m_stopped.store(reason); }
    // What the user is told about the stop; empty when the run was not stopped.
    QString StopMessage() const;

private:
    qint64 m_timeLimitMs;
    qint64 m_outputLimit;
    std::atomic<bool> m_cancelled{false};
    std::atomic<TStop> m_stopped{TStop::None};
};
