// db_probe PATH [hold]: connects to PATH; prints "connected" or the error.
// With "hold" it keeps the file open until its input closes.
#include "toolkit/db/Attachment.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    try {
        db::Attachment a;
        a.connect(QString::fromLocal8Bit(argv[1]), QStringLiteral("sysdba"),
                  QStringLiteral("vermouths"));
        std::cout << "connected" << std::endl;
        if (argc > 2 && std::string(argv[2]) == "hold") {
            std::string line;
            std::getline(std::cin, line);
        }
        return 0;
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
        return 1;
    }
}
