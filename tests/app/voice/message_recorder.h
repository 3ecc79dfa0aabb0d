#pragma once

#include <QStringList>
#include <QtGlobal>

// While it exists, what the program says through Qt's message handler is kept here instead of
// printed, for a test to count or read.
class MessageRecorder {
public:
    MessageRecorder() : previous_(qInstallMessageHandler(&Record)) { Recorded().clear(); }
    ~MessageRecorder() { qInstallMessageHandler(previous_); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    [[nodiscard]] const QStringList& messages() const { return Recorded(); }

private:
    static QStringList& Recorded() {
        static QStringList recorded;
        return recorded;
    }
    static void Record(QtMsgType, const QMessageLogContext&, const QString& text) {
        Recorded().append(text);
    }

    QtMessageHandler previous_;
};
