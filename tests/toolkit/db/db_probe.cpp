// db_probe PATH [hold | WAIT_MS [hold]]: connects to PATH; prints "connected"
// or the error, then "in use" when the error says another process has the
// collection. With "hold" it keeps the file open until its input closes;
// with a number, attaching waits that many milliseconds at most.
#include "toolkit/db/Attachment.h"
#include "toolkit/db/Error.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    const std::string mode = argc > 2 ? argv[2] : "";
    try {
        db::Attachment a;
        const auto wait = !mode.empty() && mode != "hold"
                              ? std::chrono::milliseconds(std::stol(mode))
                              : std::chrono::milliseconds(db::Attachment::kDefaultWait);
        a.connect(QString::fromLocal8Bit(argv[1]), QStringLiteral("sysdba"),
                  QStringLiteral("vermouths"), wait);
        std::cout << "connected" << std::endl;
        if (mode == "hold" || (argc > 3 && std::string(argv[3]) == "hold")) {
            std::string line;
            std::getline(std::cin, line);
        }
        return 0;
    } catch (const db::Error& e) {
        std::cout << e.what() << std::endl;
        if (e.collectionInUse()) std::cout << "in use" << std::endl;
        return 1;
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
        return 1;
    }
}
