// A program start reduced to its single-instance step, for tests that need
// two real processes: the first start becomes the instance and reports what
// it is sent, a later one hands its file off and ends.
//
//     desktop_instance_probe CHANNEL FILE [GO_FILE]
//
// With GO_FILE the probe waits until that file exists before it starts, so
// that a test can release several probes at the same moment. Prints
// "primary", "request <path>" per request received, or "handed-off"; the
// primary ends after its first request.
#include "instance/singleinstance.h"
#include "instance/singleinstanceserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kPrimaryLifetimeMs = 30000;

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 64;
    const std::string channel = argv[1];
    if (argc > 3)
        while (!QFileInfo::exists(QString::fromLocal8Bit(argv[3])))
            QThread::usleep(200);

    const instance::ShellRequest request{instance::ShellRequestKind::Open,
                                         instance::AbsolutePathFrom(argv[2], QDir::currentPath().toStdString()),
                                         "",
                                         "",
                                         "",
                                         false};
    instance::InstanceJoin join = instance::JoinRunningInstance(channel, &request);
    switch (join.outcome) {
    case instance::InstanceJoin::Outcome::HandedOff: Say("handed-off"); return 0;
    case instance::InstanceJoin::Outcome::First: {
        instance::CSingleInstanceServer server(channel);
        server.Serve(std::move(join.channel), [](const instance::ShellRequest& received) {
            Say("request " + received.path);
            QCoreApplication::exit(0);
        });
        Say("primary");
        QTimer::singleShot(kPrimaryLifetimeMs, [] { QCoreApplication::exit(1); });
        return app.exec();
    }
    case instance::InstanceJoin::Outcome::Alone: break;
    }
    return 3;
}
