#include "camera_remote_application.h"
#include "program.h"

int main(int argc, char** argv) {
    CameraRemoteApplication application(argc, argv);
    return runProgram(application);
}
