// The program of a layer's link check: it only has to link.
int main() {
    return 0;
}
