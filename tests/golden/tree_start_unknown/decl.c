/* A lone declaration of declared, with no body. */
void declared(void);
