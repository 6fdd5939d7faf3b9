// pointexport --serve: for archivecvt, which converts an archive on every core. GDAL's
// libraries and drivers cost more to start than a sample-size point file costs to convert, so
// one process per archivecvt worker starts them once and runs each of its requests as a forked
// child of its own (textio/fork_server.h): a crash or a hang still spoils only that file.
#pragma once

namespace pointexport {

// The server's whole main: requests on standard input, answers on standard output, each run as
// Run would do it on its arguments and the child's streams. Returns the server's exit status.
int Serve();

}  // namespace pointexport
