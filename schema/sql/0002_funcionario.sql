-- Employees. senha is the plain password typed at authorization.
CREATE TABLE funcionario (
    codfuncionario serial NOT NULL,
    nome varchar(41),
    senha varchar(30),
    administrador boolean DEFAULT false,
    inativo boolean DEFAULT false,
    cpf varchar(14),
    CONSTRAINT funcionario_pkey PRIMARY KEY (codfuncionario)
);
