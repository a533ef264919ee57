#pragma once

#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QByteArray>
#include <QString>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace XmlTestSupport {

// Writes the bytes to name in a fresh folder and returns the full path.
inline QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    return TestFiles::WriteFile(folder + "/" + name, bytes);
}

inline QString WriteFile(const QString& name, const QByteArray& bytes) {
    return WriteFile(TestEnvironment::NewFolder("xml"), name, bytes);
}

// A local listener that records whether anything tried to reach it.
class TNetworkTrap {
public:
    TNetworkTrap() { EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost)); }
    QByteArray Url() const {
        return "http://127.0.0.1:" + QByteArray::number(m_server.serverPort()) + "/x.xml";
    }
    // The handshake completes in the kernel even while the test thread is busy.
    bool WasContacted() { return m_server.waitForNewConnection(200); }

private:
    QTcpServer m_server;
};

} // namespace XmlTestSupport
